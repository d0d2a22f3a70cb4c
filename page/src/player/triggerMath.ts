// A delay of about `minutes`, spread from three quarters to five quarters of it so that
// several random triggers drift apart; at least one minute.
export function jitteredDelay(minutes: number, random: () => number): number {
  return Math.round(Math.max(1, minutes) * 60000 * (0.75 + 0.5 * random()));
}

// One of the items with equal chances.
export function pickOne<T>(items: readonly T[], random: () => number): T {
  return items[Math.floor(random() * items.length)] as T;
}
