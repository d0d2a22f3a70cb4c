import { effectiveSettings } from '../settings/effectiveSettings';
import { failureText, type Shell } from '../shell/shell';
import { activityReset } from './activityTransitions';
import type { PlayerStore } from './playerStore';
import { shownStageGeometry, showsPlaceholder } from './stage';
import { WindowFitter, type Layout } from './windowFit';

// What the host keeps for the pet beyond the page: the window's size and place, whether it
// shows on every workspace, the status icon and the entry that starts it at login.
export class HostSettings {
  private readonly fitter: WindowFitter;

  constructor(
    private readonly shell: Shell,
    private readonly store: PlayerStore,
  ) {
    this.fitter = new WindowFitter(shell);
  }

  fitWindow(): void {
    const state = this.store.getState();
    const { panelOpen, currentPack, settings } = state;
    const { stage } = shownStageGeometry(effectiveSettings(settings).petSizePercent, showsPlaceholder(state));
    void this.fitter.fit(panelOpen, currentPack !== null, stage);
  }

  // How the window was last laid out: where the stage stands in it.
  windowLayout(): Readonly<Layout> {
    return this.fitter.layout();
  }

  applyStatusIcon(): void {
    this.shell.setStatusIcon(effectiveSettings(this.store.getState().settings).statusIcon).catch(() => {
      // Without its icon the pet is still reached through the panel and a second start.
    });
  }

  applyAllWorkspaces(): void {
    this.shell.setAllWorkspaces(effectiveSettings(this.store.getState().settings).allWorkspaces).catch(() => {
      // The window stays where the window manager keeps it; the switch still shows the choice.
    });
  }

  // The entry may have been removed by hand since it was last read, so every opening of
  // the panel asks again.
  async readAutostart(): Promise<void> {
    try {
      this.store.apply({ state: { autostart: await this.shell.autostartEnabled() } });
    } catch {
      // The switch keeps what it last showed; the next opening of the panel asks again.
    }
  }

  async setAutostart(enabled: boolean): Promise<void> {
    this.store.apply(activityReset(Date.now()));
    try {
      this.store.apply({ state: { autostart: await this.shell.setAutostart(enabled) } });
    } catch (failure) {
      this.store.apply({ state: { errorText: failureText(failure) } });
    }
  }
}
