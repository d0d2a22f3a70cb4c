// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isRecord } from './isRecord';

describe('isRecord', () => {
  it.each([
    { value: {}, record: true },
    { value: { onClick: true }, record: true },
    { value: Object.create(null), record: true },
    { value: [], record: false },
    { value: [{ onClick: true }], record: false },
    { value: null, record: false },
    { value: undefined, record: false },
    { value: 'true', record: false },
    { value: 3, record: false },
  ])('tells $value apart', ({ value, record }) => {
    expect(isRecord(value)).toBe(record);
  });
});
