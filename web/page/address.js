// The address's # part holds the chosen program and its input, so that a
// reload, a bookmark or a link passed on opens the same program with the
// same input: "#program=NAME&input=BYTES", the bytes in base64url. A link
// is outside input: the page reads only those two fields from it, takes a
// program only by a name of its own list and bytes only through base64,
// and shows anything else it holds as text (textContent), never as markup.

// The longest address the page writes: browsers and the places where
// links are passed on (mail, chat, bookmarks) keep addresses of this size
// whole; a longer input is not put in the address, and the page says so.
const maxAddress = 16000;

const base64url = (bytes) => btoa(textOf(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
function bytesOfBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  return bytesOf(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
}

// The # part that the page wrote last, so that its own change of the
// address is not read back as a link.
let writtenHash = null;

function showLinkNote(text) {
  $('link-note').textContent = text;
  $('link-note').hidden = text === '';
}

// A shown piece of the address: at most 200 characters of it.
const quoted = (text) => `\u201c${text.length > 200 ? text.slice(0, 200) + '\u2026' : text}\u201d`;

// Writes the program and its input into the address, replacing the
// current entry of the history (a change of input is not a page to go
// back to).
function inputChanged() {
  if (state.program === null) return;
  let hash = `#program=${state.program.name}`;
  let note = '';
  if (state.input !== null) {
    // base64url's length, known before the text is made: a large file is
    // never turned into text at each key press.
    const length = hash.length + '&input='.length + Math.ceil((state.input.length * 4) / 3);
    if (location.href.length - location.hash.length + length <= maxAddress) {
      hash = `${hash}&input=${base64url(state.input)}`;
    } else {
      note = `The input (${state.input.length} bytes) is too long for the page's address, which holds up to ` +
        `${maxAddress} characters: a reload, a bookmark or a link of this page opens ${state.program.name} without it.`;
    }
  }
  showLinkNote(note);
  if (location.hash === hash) return;
  writtenHash = hash;
  try {
    history.replaceState(null, '', hash);
  } catch (error) {
    location.replace(hash);
  }
}

// Opens what the address's # part names, or the first program when it
// names none; what it cannot take it shows as text.
function readAddress() {
  const raw = location.hash.slice(1);
  const fields = new Map();
  const problems = [];
  for (const part of raw === '' ? [] : raw.split('&')) {
    const at = part.indexOf('=');
    const key = at < 0 ? part : part.slice(0, at);
    let value = at < 0 ? '' : part.slice(at + 1);
    try {
      value = decodeURIComponent(value);
    } catch (error) {
      problems.push(`${quoted(part)} is not readable text`);
      continue;
    }
    if (key === 'program' || key === 'input') fields.set(key, value);
    else problems.push(`${quoted(part)} is nothing the page knows`);
  }
  let named = false;
  if (fields.has('program')) {
    const name = fields.get('program');
    if (data.programs.some((p) => p.name === name)) {
      choose(name);
      named = true;
      if (fields.has('input')) {
        const bytes = bytesOfBase64url(fields.get('input'));
        if (bytes === null) problems.push(`the input ${quoted(fields.get('input'))} is not the page's form of a file`);
        else setInput(bytes, 'from the address');
      }
    } else {
      problems.push(`${quoted(name)} is no program of this page`);
    }
  } else if (fields.has('input')) {
    problems.push('it holds an input but no program');
  }
  if (!named) choose(data.programs[0].name);
  if (problems.length > 0) showLinkNote(`The address's # part was not taken whole: ${problems.join('; ')}.`);
}

function addressChanged() {
  if (location.hash === writtenHash) return;
  readAddress();
}
