import { afterEach, beforeEach, vi } from 'vitest';
import type { PhysicalPosition } from '../../shell/shell';
import { makeController, settle, type Setup } from './fixtures';

export type MadeController = ReturnType<typeof makeController>;

// The set-up the controller's test files share, for every test of the file that calls it: the
// clock stands still at `now` under fake timers, and every controller a test made is disposed
// after it, so that no timer of one test runs on into the next.
export function controllerFixture(now: number) {
  const made: MadeController[] = [];
  beforeEach(() => {
    vi.useFakeTimers({ now });
  });
  afterEach(() => {
    for (const { controller } of made.splice(0)) controller.dispose();
    vi.useRealTimers();
  });

  // A controller with the fake shell and in-memory storage (see makeController); its page has
  // not shown yet.
  function make(setup: Setup = {}): MadeController {
    const controller = makeController(setup);
    made.push(controller);
    return controller;
  }

  // A controller whose page has shown, as at the program's start, with the window at `position`
  // when given, once the shell's first answers have come.
  async function start(setup: Setup = {}, position?: PhysicalPosition): Promise<MadeController> {
    const started = make(setup);
    if (position) started.shell.position = position;
    started.controller.pageShown();
    await settle();
    return started;
  }

  return { make, start };
}
