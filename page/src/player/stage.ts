// The square the pet lives in, in logical pixels; the window is this size while the panel is closed.
export const stageSize = 224;
