// Every size the panel offers for the pet, in percent of its drawn size. The settings read back
// only these, so a size added here is both offered and kept.
export const petSizeChoices: readonly number[] = [50, 75, 100, 125, 150, 200];
export const defaultPetSizePercent = 100;
