// Every number of minutes the panel offers. The settings read back only these, so a choice
// added here is both offered and kept, and a stored value missing here reads as the default
// or as off.
export const sleepDelayChoices: readonly number[] = [1, 3, 5, 10];
export const idleAfterChoices: readonly number[] = [1, 3, 5, 10, 20];
export const randomEveryChoices: readonly number[] = [2, 5, 10, 15, 30];

// The minutes of a trigger that is off.
export const offMinutes = 0;
