// The page's start: its lists filled, every control wired up, and the
// program and input that the address names opened.

for (const p of data.programs) {
  const option = document.createElement('option');
  option.value = p.name;
  option.textContent = p.name;
  $('program').appendChild(option);
}
fillPaces();
fillManuals();
$('program').onchange = () => choose($('program').value);
$('example').onclick = () => setInput(bytesOf(state.program.example), "the program's example");
$('choose-file').onclick = () => $('file').click();
$('file').onchange = () => { if ($('file').files.length > 0) takeFile($('file').files[0]); $('file').value = ''; };
$('typed').addEventListener('input', takeEdited);
$('convert').onclick = convertLineEnds;
$('run').onclick = run;
$('stop').onclick = () => { if (state.running !== null) state.running.stop(); };
$('download').onclick = download;
$('key-q').onclick = () => sendKey(qKey);
$('key-other').onclick = () => sendKey(otherKey);
$('screen').addEventListener('pointerdown', screenPointer);
$('manual-choice').onchange = () => showManual($('manual-choice').value);
// Ctrl+Enter (Cmd+Enter on a Mac) runs, wherever the focus is; on the
// viewer's screen during a run it is the viewer's key.
document.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.metaKey) && event.key === 'Enter' && state.running === null) {
    event.preventDefault();
    run();
  }
});
document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  if (event.dataTransfer.files.length > 0) takeFile(event.dataTransfer.files[0]);
});
window.addEventListener('resize', () => { if (!$('screen-box').hidden) scaleScreen(); });
window.addEventListener('hashchange', addressChanged);
for (const licence of data.licences) {
  const h = document.createElement('h3');
  h.textContent = licence.name;
  const pre = document.createElement('pre');
  pre.textContent = licence.text;
  $('licences').append(h, pre);
}
readAddress();
