// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { sleepDelayOf } from '../settings/effectiveSettings';
import { sanitizeTrigger } from '../settings/sanitizeTrigger';
import { idleAfterOptions, randomEveryOptions, sleepDelayOptions } from './minuteOptions';
import type { SelectOption } from './SelectControl';

// A choice the panel offers but the settings do not keep would jump back to the default or
// to off as soon as it is stored.
describe('minute options', () => {
  it.each<{ name: string; options: SelectOption[]; readBack: (minutes: number) => number }>([
    { name: 'sleep delay', options: sleepDelayOptions, readBack: sleepDelayOf },
    {
      name: 'idle after',
      options: idleAfterOptions,
      readBack: (m) => sanitizeTrigger({ idleAfterMinutes: m }).idleAfterMinutes,
    },
    {
      name: 'random every',
      options: randomEveryOptions,
      readBack: (m) => sanitizeTrigger({ randomEveryMinutes: m }).randomEveryMinutes,
    },
  ])('keeps every $name choice as stored', ({ options, readBack }) => {
    const values = options.map((option) => option.value);
    expect(values.map(readBack)).toEqual(values);
  });
});
