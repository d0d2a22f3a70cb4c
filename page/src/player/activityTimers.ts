import { actionEnded, sleepCheckRuns, sleepChecked, triggersTicked } from './activityTransitions';
import type { PlayerStore } from './playerStore';

const tickMs = 1000;

// The clocks of what the pet does by itself: the end of a playing action, the sleep check and
// the automatic triggers' tick. Each applies its own transition when it fires.
export class ActivityTimers {
  private sleepTimer: ReturnType<typeof setInterval> | null = null;
  private actionEndTimer: ReturnType<typeof setTimeout> | null = null;
  private readonly triggerTimer: ReturnType<typeof setInterval>;

  constructor(
    private readonly store: PlayerStore,
    private readonly random: () => number,
  ) {
    this.restartSleepCheck();
    this.triggerTimer = setInterval(() => this.runTriggerTick(), tickMs);
  }

  // Ends an action that is not "loop" after its own length, unless a newer one took over.
  armActionEnd(): void {
    if (this.actionEndTimer !== null) clearTimeout(this.actionEndTimer);
    this.actionEndTimer = null;
    const { activeAction, currentPack } = this.store.getState();
    if (!activeAction) return;
    const action = currentPack?.custom_actions.find((candidate) => candidate.id === activeAction.id);
    if (!action || action.playback === 'loop') return;
    this.actionEndTimer = setTimeout(() => {
      this.actionEndTimer = null;
      const ended = actionEnded(this.store.getState(), activeAction.token);
      if (ended) this.store.apply(ended);
    }, action.duration_ms);
  }

  // Set up from scratch whenever its inputs change, so its one-second rhythm restarts.
  restartSleepCheck(): void {
    if (this.sleepTimer !== null) clearInterval(this.sleepTimer);
    this.sleepTimer = null;
    const { settings, currentPack } = this.store.getState();
    if (!sleepCheckRuns(settings, currentPack)) return;
    this.sleepTimer = setInterval(() => {
      this.store.apply(sleepChecked(this.store.getState(), this.store.getBookkeeping(), Date.now()));
    }, tickMs);
  }

  stop(): void {
    clearInterval(this.triggerTimer);
    if (this.sleepTimer !== null) clearInterval(this.sleepTimer);
    if (this.actionEndTimer !== null) clearTimeout(this.actionEndTimer);
    this.sleepTimer = this.actionEndTimer = null;
  }

  private runTriggerTick(): void {
    const ticked = triggersTicked(this.store.getState(), this.store.getBookkeeping(), Date.now(), this.random);
    if (ticked) this.store.apply(ticked);
  }
}
