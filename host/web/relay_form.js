// The network match's page: the relay and the room come from the address
// (?arg=--ipx=ws://HOST:PORT/ipx/ROOM); without them the program waits
// behind a short form that asks for both and opens the page again with
// them, so that the address can be sent to the other players.
(function () {
  if (Module.arguments.some(a => a.startsWith('--ipx='))) return;
  Module.noInitialRun = true;
  const form = document.createElement('form');
  form.id = 'relay-form';
  form.style.cssText = 'position:fixed;top:30%;left:0;right:0;margin:auto;width:22em;padding:1em;' +
    'background:#111;border:1px solid #555;color:#ccc;font:16px monospace;z-index:10';
  const field = (label, name, value) => {
    const p = document.createElement('label');
    p.style.cssText = 'display:block;margin:0.5em 0';
    p.textContent = label;
    const input = document.createElement('input');
    input.name = name;
    input.value = value;
    input.required = true;
    input.style.cssText = 'display:block;width:100%;box-sizing:border-box;font:inherit';
    p.appendChild(input);
    form.appendChild(p);
    return input;
  };
  const relay = field('Relay', 'relay', 'ws://' + (location.hostname || 'localhost') + ':1900');
  const room = field('Room', 'room', '');
  const go = document.createElement('button');
  go.textContent = 'Join';
  go.style.font = 'inherit';
  form.appendChild(go);
  form.addEventListener('submit', e => {
    e.preventDefault();
    const query = new URLSearchParams(location.search);
    const base = relay.value.trim().replace(/\/+$/, '');
    query.append('arg', '--ipx=' + base + '/ipx/' + encodeURIComponent(room.value.trim()));
    location.search = query.toString();
  });
  const show = () => { document.body.appendChild(form); room.focus(); };
  if (document.body) show(); else addEventListener('DOMContentLoaded', show);
})();
