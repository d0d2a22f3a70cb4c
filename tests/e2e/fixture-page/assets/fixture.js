// The label the host announced before any page script ran.
window.labelAtStart = window.__LUMO_WINDOW_LABEL__;

// Calls a bridge service the way the page does and gives the raw answer, so the
// end-to-end tests see statuses and texts exactly as the host sent them.
window.callBridge = async (service, args = {}, headers = { "X-Lumo-Bridge": "1" }) => {
  const response = await fetch(`/__bridge/${service}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", ...headers },
    body: JSON.stringify(args),
  });
  return {
    status: response.status,
    type: response.headers.get("Content-Type"),
    length: response.headers.get("Content-Length"),
    body: await response.text(),
  };
};
window.movedEvents = [];
window.__lumoWindowMoved = (x, y) => window.movedEvents.push([x, y]);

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
