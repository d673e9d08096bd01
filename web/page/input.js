// The input editor: the example, a chosen file, a dropped file and the
// address's input all land in the editor (#typed), where they can be
// changed. Until the text is edited the program gets the bytes as they
// came, byte for byte; edited text is saved with CR LF line ends, as
// Notepad writes them. An input with LF line ends and no CR gets the
// programs' line-end note and, beside it, the page's mend: one button that
// converts its line ends to CR LF.

// How the editor shows the current bytes: as UTF-8 where they are UTF-8,
// else one character a byte; edited text is saved the same way.
let editorEncoding = 'utf-8';

// Text as Notepad saves it: every line end CR LF, the characters in
// the editor's encoding (one byte a character where it shows one a byte
// and every character fits in one).
function typedBytes(text) {
  const crlf = text.replace(/\r\n|\r|\n/g, '\r\n');
  if (editorEncoding === 'latin1' && /^[\0-\xff]*$/.test(crlf)) {
    return Uint8Array.from(crlf, (c) => c.charCodeAt(0));
  }
  return new TextEncoder().encode(crlf);
}

// The bytes as the editor's text.
function editorText(bytes) {
  try {
    editorEncoding = 'utf-8';
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (error) {
    editorEncoding = 'latin1';
    return textOf(bytes);
  }
}

// True when the bytes hold an LF and no CR: the programs then write their
// line-end note, since none of the file's line ends is one to them.
function lacksCrLf(bytes) {
  return bytes.includes(10) && !bytes.includes(13);
}

function showInput() {
  const p = state.program;
  if (state.input === null) {
    $('input-state').textContent = 'No input yet.';
  } else {
    $('input-state').textContent = `${p.input}: ${state.input.length} bytes, ${state.source}.`;
  }
  const note = state.input !== null && lacksCrLf(state.input);
  $('line-end-note').hidden = !note;
  if (note) {
    $('line-end-text').textContent = `note: ${p.input} has no CR LF line ends: each lone LF is a blank to ${p.name}, ` +
      'which then reads the whole file as one line.';
  }
  $('run').disabled = state.input === null || state.running !== null;
}

// Makes bytes (or null for none) the input and puts them in the editor.
function setInput(bytes, source) {
  state.input = bytes;
  state.source = source;
  $('typed').value = bytes === null ? '' : editorText(bytes);
  showInput();
  inputChanged();
}

// The editor's text, changed by hand, as the input.
function takeEdited() {
  state.input = typedBytes($('typed').value);
  state.source = 'edited here, saved with CR LF line ends';
  showInput();
  inputChanged();
}

// The page's mend of the line-end note: every LF that no CR stands before
// gets one, and nothing else changes.
function convertLineEnds() {
  if (state.input === null) return;
  const out = [];
  for (let i = 0; i < state.input.length; i++) {
    if (state.input[i] === 10 && (i === 0 || state.input[i - 1] !== 13)) out.push(13);
    out.push(state.input[i]);
  }
  setInput(Uint8Array.from(out), `${state.source}, its line ends converted to CR LF`);
}

function takeFile(file) {
  file.arrayBuffer().then((buffer) => setInput(new Uint8Array(buffer), `the file ${file.name}`));
}
