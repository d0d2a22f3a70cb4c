// A JSON object with members, as opposed to null, an array or a plain value: the only shape
// a stored record or a stored trigger entry can be read from.
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
