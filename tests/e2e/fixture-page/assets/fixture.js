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
