// Reads a JSON answer chunk by chunk into one buffer sized from Content-Length, then
// decodes and parses it once: a pack of tens of megabytes parses in a fraction of the
// time `response.json()` takes in the web view.
export async function readJsonBody(response: Response): Promise<unknown> {
  const declared = Number(response.headers.get('Content-Length'));
  const reader = response.body?.getReader();
  if (!reader) return JSON.parse(await response.text());
  let buffer = new Uint8Array(Number.isInteger(declared) && declared > 0 ? declared : 64 * 1024);
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (length + value.length > buffer.length) {
      const grown = new Uint8Array(Math.max(buffer.length * 2, length + value.length));
      grown.set(buffer.subarray(0, length));
      buffer = grown;
    }
    buffer.set(value, length);
    length += value.length;
  }
  return JSON.parse(new TextDecoder().decode(buffer.subarray(0, length)));
}
