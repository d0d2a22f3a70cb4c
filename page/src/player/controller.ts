import type { ActionTrigger, PlayerSettings } from '../model/playerSettings';
import { effectiveSettings } from '../settings/effectiveSettings';
import { loadSettings, readLastPackPath, saveSettings, type KeyValueStorage } from '../settings/settingsStore';
import type { Shell } from '../shell/shell';
import { activityOf } from './activity';
import { ActivityTimers } from './activityTimers';
import { actionStarted, activityReset, panelTurned } from './activityTransitions';
import type { PlayerApi } from './api';
import { followersOf, runFollowers } from './followers';
import { HostSettings } from './hostSettings';
import { initialBookkeeping, initialPlayerState } from './initialState';
import { KeptPlace } from './keptPlace';
import { PackImport } from './packImport';
import { PlayerStore } from './playerStore';
import { settingsReplaced, withTrigger } from './settingsTransitions';
import { shownStageGeometry, showsPlaceholder, stageGeometryAt } from './stage';
import { StageGestures } from './stageGestures';
import { combine } from './transition';
import type { Bookkeeping, PagePoint, PlayerState } from './types';
import { WanderLoop } from './wanderLoop';

const walkedPlaceKeptEveryMs = 30_000;

export interface PlayerControllerOptions {
  shell: Shell;
  storage: KeyValueStorage;
  random?: () => number;
}

// The page's single owner of player state. Views read `getState` and call the named
// operations; each operation, and each answer or timer it waits on, applies one transition
// to the store, after which the work that hangs on the state (action end, sleep check,
// window size) is kept in step with it.
export class PlayerController implements PlayerApi {
  private readonly store: PlayerStore;
  private readonly shell: Shell;
  private readonly storage: KeyValueStorage;
  private readonly lastPackPath: string | null;
  private readonly timers: ActivityTimers;
  private readonly host: HostSettings;
  private readonly packs: PackImport;
  private readonly gestures: StageGestures;
  private readonly wander: WanderLoop;
  private readonly place: KeptPlace;
  private placeKeptAt = -Infinity;
  private shown = false;
  private readonly followers = followersOf({
    armActionEnd: () => this.timers.armActionEnd(),
    restartSleepCheck: () => this.timers.restartSleepCheck(),
    fitWindow: () => this.host.fitWindow(),
    readAutostart: () => void this.host.readAutostart(),
    applyAllWorkspaces: () => this.host.applyAllWorkspaces(),
    applyStatusIcon: () => this.host.applyStatusIcon(),
    keepPlace: () => void this.keepPlace(),
  });

  constructor(options: PlayerControllerOptions) {
    this.shell = options.shell;
    this.storage = options.storage;
    const random = options.random ?? Math.random;
    const settings = loadSettings(this.storage);
    this.persist(settings);
    this.lastPackPath = readLastPackPath(this.storage);
    // Without a pack to come back, the panel opens for the first import.
    this.store = new PlayerStore(
      initialPlayerState(settings, this.lastPackPath === null),
      initialBookkeeping(Date.now()),
      (previous, next) => runFollowers(this.followers, previous, next, this.shown),
    );
    this.host = new HostSettings(this.shell, this.store);
    this.packs = new PackImport(this.shell, this.storage, this.store);
    this.gestures = new StageGestures(this.shell, this.store, random);
    this.wander = new WanderLoop(
      {
        shell: this.shell,
        canWander: () => this.canWander(),
        speedPercent: () => effectiveSettings(this.getState().settings).wanderSpeedPercent,
        stageSize: () => stageGeometryAt(effectiveSettings(this.getState().settings).petSizePercent).stage,
        beginWalk: (facingLeft) => this.store.apply({ state: { facingLeft, isWalking: true } }),
        endWalk: () => {
          this.store.apply({ state: { isWalking: false } });
          this.keepWalkedPlace();
        },
      },
      random,
    );
    this.timers = new ActivityTimers(this.store, random);
    this.place = new KeptPlace(this.shell, this.storage);
    this.wander.start();
  }

  getState(): PlayerState {
    return this.store.getState();
  }

  // What the controller keeps for itself; the views never need it.
  getBookkeeping(): Readonly<Bookkeeping> {
    return this.store.getBookkeeping();
  }

  subscribe(listener: () => void): () => void {
    return this.store.subscribe(listener);
  }

  // Runs once, right after the page first shows: the window takes its size and the last
  // pack comes back.
  pageShown(): void {
    if (this.shown) return;
    this.shown = true;
    this.host.fitWindow();
    void this.host.readAutostart();
    // A window starts on its own workspace: only the other choice needs telling.
    if (effectiveSettings(this.getState().settings).allWorkspaces) this.host.applyAllWorkspaces();
    this.host.applyStatusIcon();
    void this.packs.findSamplePack();
    const lastPackPath = this.lastPackPath;
    if (lastPackPath !== null) {
      // The pet comes back where the user left it before its character is first drawn.
      const { stage } = stageGeometryAt(effectiveSettings(this.getState().settings).petSizePercent);
      void this.place
        .restore(stage)
        .then(() => this.packs.loadPack(lastPackPath))
        .finally(() => this.store.apply({ state: { restoringPack: false } }));
    }
  }

  dispose(): void {
    this.wander.stop();
    this.timers.stop();
    this.gestures.stop();
    this.store.unsubscribeAll();
  }

  // The storage tells whether the user's changes reach the disk; the panel says so while not.
  setSaveProblem(text: string): void {
    this.store.apply({ state: { saveProblem: text } });
  }

  // Hidden while a fullscreen window covers its monitor; walks wait as they do for the panel.
  setWindowHidden(hidden: boolean): void {
    this.store.apply({ state: { windowHidden: hidden } });
  }

  canWander(): boolean {
    return activityOf(this.getState()).wander;
  }

  resetActivity(): void {
    this.store.apply(activityReset(Date.now()));
  }

  playAction(id: string, reset = true): void {
    const started = actionStarted(this.getState(), this.getBookkeeping(), id);
    if (started === null) return;
    this.store.apply(reset ? combine(activityReset(Date.now()), started) : started);
  }

  updateSettings(partial: Partial<PlayerSettings>): void {
    this.changeSettings({ ...this.getState().settings, ...partial });
  }

  updateTrigger(id: string, partial: Partial<ActionTrigger>): void {
    this.changeSettings(withTrigger(this.getState().settings, id, partial));
  }

  replaceSettings(settings: PlayerSettings): void {
    this.store.apply(settingsReplaced(this.getState(), settings));
    this.persist(settings);
  }

  // A second start of the program brings the running pet forward with its panel open.
  openPanel(): void {
    this.store.apply(panelTurned(true, Date.now()));
  }

  closePanel(): void {
    this.store.apply(panelTurned(false, Date.now()));
  }

  // A click on the status icon turns the panel over; the host lets the window take the keyboard
  // only when it opened.
  togglePanel(): boolean {
    const open = !this.getState().panelOpen;
    this.store.apply(panelTurned(open, Date.now()));
    return open;
  }

  async exit(): Promise<void> {
    await this.keepPlace();
    return this.shell.close();
  }

  // Where the pet stands now, for the next start on the same monitors. A pack must be shown:
  // the empty panel's window is not where a character stood.
  private keepPlace(): Promise<void> {
    const state = this.getState();
    if (state.currentPack === null) return Promise.resolve();
    this.placeKeptAt = Date.now();
    const { stage } = shownStageGeometry(effectiveSettings(state.settings).petSizePercent, showsPlaceholder(state));
    const placed = this.host.windowLayout();
    // The open panel may stand beside the stage: the window was laid out for it.
    const beside = state.panelOpen && placed.panelOpen && placed.stage === stage && placed.beside === true;
    return this.place.keep({ panelOpen: state.panelOpen, hasPack: true, stage, beside });
  }

  // A walk moves the pet every few seconds; its place is kept now and then, not at every step.
  private keepWalkedPlace(): void {
    if (Date.now() - this.placeKeptAt >= walkedPlaceKeptEveryMs) void this.keepPlace();
  }

  importPack(): Promise<void> {
    return this.packs.importPack();
  }

  loadSamplePack(): Promise<void> {
    return this.packs.loadSamplePack();
  }

  setAutostart(enabled: boolean): Promise<void> {
    return this.host.setAutostart(enabled);
  }

  loadPack(path: string): Promise<boolean> {
    return this.packs.loadPack(path);
  }

  pressStage(point: PagePoint): void {
    this.gestures.press(point);
  }

  movePointer(point: PagePoint, primaryHeld: boolean): void {
    this.gestures.move(point, primaryHeld);
  }

  startDrag(): Promise<void> {
    return this.gestures.startDrag();
  }

  releasePointer(): void {
    this.gestures.release();
  }

  endDrag(): void {
    this.gestures.endDrag();
  }

  onStageClick(): void {
    this.gestures.click();
  }

  onStageContextMenu(): void {
    this.gestures.contextMenu();
  }

  // Every change from the panel is a touch of the pet, and the record is saved whole.
  private changeSettings(settings: PlayerSettings): void {
    this.store.apply(combine(activityReset(Date.now()), settingsReplaced(this.getState(), settings)));
    this.persist(settings);
  }

  private persist(settings: PlayerSettings): void {
    try {
      saveSettings(this.storage, settings);
    } catch {
      // A storage that refuses the write leaves the change in memory; the page carries on
      // with it and the next successful write saves the whole record again.
    }
  }
}
