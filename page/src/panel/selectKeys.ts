// What a key pressed on a dropdown's button does, given whether its list is
// open. Kept apart from the component so the whole table can be checked at once.

export type SelectKeyEffect =
  { kind: 'open' } | { kind: 'close' } | { kind: 'highlight'; index: number } | { kind: 'choose'; index: number };

export interface SelectKeyOutcome {
  effect: SelectKeyEffect | null;
  preventDefault: boolean;
}

const ignored: SelectKeyOutcome = { effect: null, preventDefault: false };

function isSpace(key: string): boolean {
  return key === ' ' || key === 'Spacebar';
}

export function selectKeyOutcome(
  key: string,
  open: boolean,
  activeIndex: number,
  optionCount: number,
): SelectKeyOutcome {
  const opensOrChooses = key === 'ArrowDown' || key === 'ArrowUp' || key === 'Enter' || isSpace(key);
  if (!open) return opensOrChooses ? { effect: { kind: 'open' }, preventDefault: true } : ignored;

  const n = optionCount;
  const wrap = (index: number) => (n === 0 ? activeIndex : ((index % n) + n) % n);
  switch (key) {
    case 'ArrowDown':
      return { effect: { kind: 'highlight', index: wrap(activeIndex + 1) }, preventDefault: true };
    case 'ArrowUp':
      return { effect: { kind: 'highlight', index: wrap(activeIndex - 1) }, preventDefault: true };
    case 'Home':
      return { effect: { kind: 'highlight', index: 0 }, preventDefault: true };
    case 'End':
      return { effect: { kind: 'highlight', index: Math.max(0, n - 1) }, preventDefault: true };
    case 'Escape':
      return { effect: { kind: 'close' }, preventDefault: true };
    default:
      return opensOrChooses ? { effect: { kind: 'choose', index: activeIndex }, preventDefault: true } : ignored;
  }
}
