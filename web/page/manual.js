// The manuals: each program's page and seven-programs(7), in the page's
// style (make_page.js renders them with the page's own text of each
// manual). Choosing a program shows its manual; any manual can be chosen.

function fillManuals() {
  for (const manual of data.manuals) {
    const option = document.createElement('option');
    option.value = manual.name;
    option.textContent = manual.name;
    $('manual-choice').appendChild(option);
  }
}

function showManual(name) {
  const manual = data.manuals.find((m) => m.name === name);
  $('manual-choice').value = manual.name;
  $('manual-summary').textContent = `The manual: ${manual.name}`;
  $('manual').innerHTML = manual.html;
}
