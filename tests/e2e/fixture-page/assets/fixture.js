// The label the host announced before any page script ran.
window.labelAtStart = window.__LUMO_WINDOW_LABEL__;

// Calls a bridge service the way the page does, by a message to the page's own window, and
// gives the raw answer {status, body}, so the end-to-end tests see statuses and texts exactly
// as the host sent them; `from` posts the call from another window (a frame) instead, and
// `body` sends a body text as it is. Calls the host never answers stay pending.
window.messageAnswers = new Map();
window.answeredCalls = [];
let nextMessageCall = 1;
window.addEventListener("message", (event) => {
  const answer = event.data;
  if (answer && typeof answer.lumoBridgeAnswer === "number") {
    window.answeredCalls.push(answer.lumoBridgeAnswer);
    window.messageAnswers.get(answer.lumoBridgeAnswer)?.({ status: answer.status, body: answer.body });
  }
});
window.callBridge = (service, args = {}, from = window, body = JSON.stringify(args)) => {
  const id = nextMessageCall++;
  return new Promise((resolve) => {
    window.messageAnswers.set(id, resolve);
    from.postMessage({ lumoBridgeCall: id, service, body }, "*");
  });
};
// Moves are told only to a page that asks for them, as the page's shell does while it has a
// moved handler.
window.movedEvents = [];
window.__lumoWindowMoved = (x, y) => window.movedEvents.push([x, y]);
window.callBridge("watch_moves", { enabled: true });

// What the pointer did, and a press that starts the native drag when a test asks for it.
window.pointerEvents = [];
window.dragOnPress = false;
window.dragAnswers = [];
document.addEventListener("pointerdown", (event) => {
  window.pointerEvents.push(["down", event.button]);
  if (window.dragOnPress) {
    window.callBridge("start_dragging").then((answer) => window.dragAnswers.push(answer.status));
  }
});
document.addEventListener("pointerup", (event) => window.pointerEvents.push(["up", event.button]));

// Opened in a frame at ?resize-parent, the page posts a resize call to the window above it
// at once, as any other document in a frame could try to.
if (window.parent !== window && new URLSearchParams(location.search).has("resize-parent")) {
  window.callBridge("set_size", { width: 300, height: 300 }, window.parent);
}
