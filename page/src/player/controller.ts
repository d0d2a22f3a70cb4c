import type { LoadedPack } from '../model/loadedPack';
import type { ActionTrigger, PlayerSettings } from '../model/playerSettings';
import { effectiveSettings } from '../settings/effectiveSettings';
import {
  loadSettings,
  readLastPackPath,
  saveSettings,
  writeLastPackPath,
  type KeyValueStorage,
} from '../settings/settingsStore';
import { failureText, type Shell } from '../shell/shell';
import { activityOf } from './activity';
import {
  actionEnded,
  actionStarted,
  activityReset,
  panelTurned,
  sleepCheckRuns,
  sleepChecked,
  triggersTicked,
} from './activityTransitions';
import type { PlayerApi } from './api';
import { dragEnded, dragStarted, stagePressed, stageClicked } from './gestureTransitions';
import { initialBookkeeping, initialPlayerState, noneFired } from './initialState';
import { PlayerStore } from './playerStore';
import { settingsReplaced, withTrigger } from './settingsTransitions';
import { type StageGeometry, stageGeometryAt } from './stage';
import { combine, type Transition } from './transition';
import type { Bookkeeping, PagePoint, PlayerState } from './types';
import { WanderLoop } from './wanderLoop';
import { WindowDrag } from './windowDrag';
import { WindowFitter } from './windowFit';

export interface PlayerControllerOptions {
  shell: Shell;
  storage: KeyValueStorage;
  random?: () => number;
}

interface Follower {
  dependsOn(state: PlayerState): readonly unknown[];
  afterShown?: boolean;
  run(state: PlayerState): void;
}

const tickMs = 1000;
const moveThresholdPx = 5;

export const dialogTitle = '匯入 LumoPack';
export const dialogFilterName = 'LumoPack 角色包';
export const allFilesFilterName = '所有檔案';
export const dialogFailurePrefix = '無法開啟檔案選擇器：';

// The page's single owner of player state. Views read `getState` and call the named
// operations; each operation, and each answer or timer it waits on, applies one transition
// to the store, which also keeps the timers that hang on the state (action end, sleep check,
// window size) in step with it.
export class PlayerController implements PlayerApi {
  private readonly store: PlayerStore;
  private readonly shell: Shell;
  private readonly storage: KeyValueStorage;
  private readonly random: () => number;
  private readonly lastPackPath: string | null;
  private readonly wander: WanderLoop;
  private readonly fitter: WindowFitter;
  private shown = false;
  private sleepTimer: ReturnType<typeof setInterval> | null = null;
  private readonly triggerTimer: ReturnType<typeof setInterval>;
  private actionEndTimer: ReturnType<typeof setTimeout> | null = null;
  private readonly drag: WindowDrag;

  // The work that hangs on the state, each with the values it depends on: after every change,
  // in this order, each runs again when one of its values differs (by Object.is), so a new
  // input is added where the work is named. Sizing the window and asking for the autostart
  // entry wait until the page has shown.
  private readonly followers: readonly Follower[] = [
    { dependsOn: (s) => [s.activeAction, s.currentPack], run: () => this.armActionEnd() },
    {
      dependsOn: (s) => {
        const { sleeping, sleepAfterMinutes } = effectiveSettings(s.settings);
        return [sleeping, sleepAfterMinutes, s.currentPack?.sleeping];
      },
      run: () => this.restartSleepCheck(),
    },
    {
      dependsOn: (s) => [s.panelOpen, s.currentPack, effectiveSettings(s.settings).petSizePercent],
      afterShown: true,
      run: () => this.fitWindow(),
    },
    {
      dependsOn: (s) => [s.panelOpen],
      afterShown: true,
      run: (s) => {
        if (s.panelOpen) void this.readAutostart();
      },
    },
    {
      dependsOn: (s) => [effectiveSettings(s.settings).allWorkspaces],
      afterShown: true,
      run: () => this.applyAllWorkspaces(),
    },
    {
      dependsOn: (s) => [effectiveSettings(s.settings).statusIcon],
      afterShown: true,
      run: () => this.applyStatusIcon(),
    },
  ];

  constructor(options: PlayerControllerOptions) {
    this.shell = options.shell;
    this.storage = options.storage;
    this.random = options.random ?? Math.random;
    const settings = loadSettings(this.storage);
    this.persist(settings);
    this.lastPackPath = readLastPackPath(this.storage);
    // Without a pack to come back, the panel opens for the first import.
    this.store = new PlayerStore(
      initialPlayerState(settings, this.lastPackPath === null),
      initialBookkeeping(Date.now()),
      (previous, next) => this.react(previous, next),
    );
    this.fitter = new WindowFitter(this.shell);
    this.drag = new WindowDrag(this.shell, () => this.endDrag());
    this.wander = new WanderLoop(
      {
        shell: this.shell,
        canWander: () => this.canWander(),
        speedPercent: () => effectiveSettings(this.state.settings).wanderSpeedPercent,
        stageSize: () => this.stageGeometry().stage,
        beginWalk: (facingLeft) => this.store.apply({ state: { facingLeft, isWalking: true } }),
        endWalk: () => this.store.apply({ state: { isWalking: false } }),
      },
      this.random,
    );
    this.restartSleepCheck();
    this.triggerTimer = setInterval(() => this.runTriggerTick(), tickMs);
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

  private get state(): PlayerState {
    return this.store.getState();
  }

  private get books(): Readonly<Bookkeeping> {
    return this.store.getBookkeeping();
  }

  // Runs once, right after the page first shows: the window takes its size and the last
  // pack comes back.
  pageShown(): void {
    if (this.shown) return;
    this.shown = true;
    this.fitWindow();
    void this.readAutostart();
    // A window starts on its own workspace: only the other choice needs telling.
    if (effectiveSettings(this.state.settings).allWorkspaces) this.applyAllWorkspaces();
    this.applyStatusIcon();
    if (this.lastPackPath !== null) void this.loadPack(this.lastPackPath);
  }

  dispose(): void {
    this.wander.stop();
    clearInterval(this.triggerTimer);
    if (this.sleepTimer !== null) clearInterval(this.sleepTimer);
    if (this.actionEndTimer !== null) clearTimeout(this.actionEndTimer);
    this.sleepTimer = this.actionEndTimer = null;
    this.drag.stop();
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
    return activityOf(this.state).wander;
  }

  resetActivity(): void {
    this.store.apply(activityReset(Date.now()));
  }

  playAction(id: string, reset = true): void {
    const started = actionStarted(this.state, this.books, id);
    if (started === null) return;
    this.store.apply(reset ? combine(activityReset(Date.now()), started) : started);
  }

  updateSettings(partial: Partial<PlayerSettings>): void {
    this.changeSettings({ ...this.state.settings, ...partial });
  }

  updateTrigger(id: string, partial: Partial<ActionTrigger>): void {
    this.changeSettings(withTrigger(this.state.settings, id, partial));
  }

  replaceSettings(settings: PlayerSettings): void {
    this.store.apply(settingsReplaced(this.state, settings));
    this.persist(settings);
  }

  // A second start of the program brings the running pet forward with its panel open.
  openPanel(): void {
    this.store.apply(panelTurned(true, Date.now()));
  }

  closePanel(): void {
    this.store.apply(panelTurned(false, Date.now()));
  }

  exit(): Promise<void> {
    return this.shell.close();
  }

  async importPack(): Promise<void> {
    this.resetActivity();
    let path: string | null;
    try {
      path = await this.shell.openFileDialog({
        multiple: false,
        title: dialogTitle,
        // The pack filter comes first and so is the one shown; the player never looks at a
        // pack's file name, so a pack named otherwise can still be picked under every file.
        filters: [
          { name: dialogFilterName, extensions: ['zip'] },
          { name: allFilesFilterName, extensions: ['*'] },
        ],
      });
    } catch (failure) {
      this.store.apply({ state: { errorText: dialogFailurePrefix + failureText(failure) } });
      return;
    }
    if (typeof path === 'string') await this.loadPack(path);
  }

  async setAutostart(enabled: boolean): Promise<void> {
    this.resetActivity();
    try {
      this.store.apply({ state: { autostart: await this.shell.setAutostart(enabled) } });
    } catch (failure) {
      this.store.apply({ state: { errorText: failureText(failure) } });
    }
  }

  // The entry may have been removed by hand since it was last read, so every opening of
  // the panel asks again.
  private async readAutostart(): Promise<void> {
    try {
      this.store.apply({ state: { autostart: await this.shell.autostartEnabled() } });
    } catch {
      // The switch keeps what it last showed; the next opening of the panel asks again.
    }
  }

  // Loads are not serialised: each applies its own outcome when its answer arrives.
  async loadPack(path: string): Promise<boolean> {
    this.store.apply({ state: { errorText: '' } });
    let pack: LoadedPack;
    try {
      // A host that draws the character keeps the sheets itself and sends short references.
      const args = this.shell.drawsSprites ? { path, sprites: 'reference' } : { path };
      pack = await this.shell.invoke<LoadedPack>('load_pack_from_path', args);
    } catch (failure) {
      this.store.apply(loadFailed(failure));
      return false;
    }
    const loaded = packLoaded(pack, Date.now());
    try {
      writeLastPackPath(this.storage, path);
    } catch (failure) {
      // The pack stays all the same, with the panel open on why it will not come back.
      this.store.apply(combine(loaded, loadFailed(failure)));
      return false;
    }
    this.store.apply(loaded);
    return true;
  }

  pressStage(point: PagePoint): void {
    this.store.apply(stagePressed(point));
  }

  // A move without the primary button held can only follow a press released somewhere the
  // stage never heard of; that press is dropped, so no drag starts without the button down.
  movePointer(point: PagePoint, primaryHeld: boolean): void {
    const { pressPoint } = this.books;
    if (pressPoint === null || this.state.isDragging) return;
    if (!primaryHeld) {
      this.store.apply({ books: { pressPoint: null } });
      return;
    }
    if (Math.abs(point.x - pressPoint.x) > moveThresholdPx || Math.abs(point.y - pressPoint.y) > moveThresholdPx) {
      void this.startDrag();
    }
  }

  async startDrag(): Promise<void> {
    if (this.state.isDragging) return;
    this.store.apply(dragStarted(Date.now()));
    await this.drag.begin();
  }

  // A release or cancel over the stage ends the gesture, except the one that comes with the
  // hand-over of a drag to the window system.
  releasePointer(): void {
    if (this.state.isDragging && this.drag.takesRelease()) return;
    this.endDrag();
  }

  endDrag(): void {
    this.drag.stop();
    this.store.apply(dragEnded(Date.now()));
  }

  onStageClick(): void {
    this.store.apply(stageClicked(this.state, this.books, Date.now(), this.random));
  }

  onStageContextMenu(): void {
    this.store.apply(panelTurned(!this.state.panelOpen, Date.now()));
  }

  // Every change from the panel is a touch of the pet, and the record is saved whole.
  private changeSettings(settings: PlayerSettings): void {
    this.store.apply(combine(activityReset(Date.now()), settingsReplaced(this.state, settings)));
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

  private react(previous: PlayerState, next: PlayerState): void {
    for (const follower of this.followers) {
      if (follower.afterShown && !this.shown) continue;
      const before = follower.dependsOn(previous);
      const after = follower.dependsOn(next);
      if (before.some((value, index) => !Object.is(value, after[index]))) follower.run(next);
    }
  }

  private applyStatusIcon(): void {
    this.shell.setStatusIcon(effectiveSettings(this.state.settings).statusIcon).catch(() => {
      // Without its icon the pet is still reached through the panel and a second start.
    });
  }

  private applyAllWorkspaces(): void {
    this.shell.setAllWorkspaces(effectiveSettings(this.state.settings).allWorkspaces).catch(() => {
      // The window stays where the window manager keeps it; the switch still shows the choice.
    });
  }

  // The stage and the character's box at the pet's size, logical pixels.
  private stageGeometry(): StageGeometry {
    return stageGeometryAt(effectiveSettings(this.state.settings).petSizePercent);
  }

  private fitWindow(): void {
    void this.fitter.fit(this.state.panelOpen, this.state.currentPack !== null, this.stageGeometry().stage);
  }

  // Ends an action that is not "loop" after its own length, unless a newer one took over.
  private armActionEnd(): void {
    if (this.actionEndTimer !== null) clearTimeout(this.actionEndTimer);
    this.actionEndTimer = null;
    const { activeAction, currentPack } = this.state;
    if (!activeAction) return;
    const action = currentPack?.custom_actions.find((candidate) => candidate.id === activeAction.id);
    if (!action || action.playback === 'loop') return;
    this.actionEndTimer = setTimeout(() => {
      this.actionEndTimer = null;
      const ended = actionEnded(this.state, activeAction.token);
      if (ended) this.store.apply(ended);
    }, action.duration_ms);
  }

  // Set up from scratch whenever its inputs change, so its one-second rhythm restarts.
  private restartSleepCheck(): void {
    if (this.sleepTimer !== null) clearInterval(this.sleepTimer);
    this.sleepTimer = null;
    const { settings, currentPack } = this.state;
    if (sleepCheckRuns(settings, currentPack)) {
      this.sleepTimer = setInterval(
        () => this.store.apply(sleepChecked(this.state, this.books, Date.now())),
        tickMs,
      );
    }
  }

  private runTriggerTick(): void {
    const ticked = triggersTicked(this.state, this.books, Date.now(), this.random);
    if (ticked) this.store.apply(ticked);
  }
}

function packLoaded(pack: LoadedPack, now: number): Transition {
  return {
    state: { currentPack: pack, isWalking: false, isSleeping: false, activeAction: null, panelOpen: false },
    books: { idleFired: noneFired, randomSchedule: new Map(), lastActivityAt: now },
  };
}

function loadFailed(failure: unknown): Transition {
  return { state: { errorText: failureText(failure), panelOpen: true } };
}
