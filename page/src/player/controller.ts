import { isRecord } from '../model/isRecord';
import type { LoadedPack } from '../model/loadedPack';
import type { ActionTrigger, PlayerSettings } from '../model/playerSettings';
import { effectiveSettings } from '../settings/effectiveSettings';
import { defaultTrigger, sanitizeTrigger } from '../settings/sanitizeTrigger';
import {
  loadSettings,
  readLastPackPath,
  saveSettings,
  writeLastPackPath,
  type KeyValueStorage,
} from '../settings/settingsStore';
import { failureText, type Shell } from '../shell/shell';
import { activityOf } from './activity';
import type { PlayerApi } from './api';
import { initialPlayerState, noneFired } from './initialState';
import { hasSprite } from './spriteView';
import { type StageGeometry, stageGeometryAt } from './stage';
import { pickOne } from './triggerMath';
import { storedTriggerOf, triggerTick } from './triggerTick';
import type { PagePoint, PlayerState } from './types';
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
// operations; every change goes through `update`, which also keeps the timers that hang
// on the state (action end, sleep check, window size) in step with it.
export class PlayerController implements PlayerApi {
  private state: PlayerState;
  private readonly listeners = new Set<() => void>();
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
    this.state = initialPlayerState(settings, this.lastPackPath === null, Date.now());
    this.fitter = new WindowFitter(this.shell);
    this.drag = new WindowDrag(this.shell, () => this.endDrag());
    this.wander = new WanderLoop(
      {
        shell: this.shell,
        canWander: () => this.canWander(),
        speedPercent: () => effectiveSettings(this.state.settings).wanderSpeedPercent,
        stageSize: () => this.stageGeometry().stage,
        beginWalk: (facingLeft) => this.update({ facingLeft, isWalking: true }),
        endWalk: () => this.update({ isWalking: false }),
      },
      this.random,
    );
    this.restartSleepCheck();
    this.triggerTimer = setInterval(() => this.runTriggerTick(), tickMs);
    this.wander.start();
  }

  getState(): PlayerState {
    return this.state;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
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
    this.listeners.clear();
  }

  // The storage tells whether the user's changes reach the disk; the panel says so while not.
  setSaveProblem(text: string): void {
    this.update({ saveProblem: text });
  }

  // Hidden while a fullscreen window covers its monitor; walks wait as they do for the panel.
  setWindowHidden(hidden: boolean): void {
    if (hidden !== this.state.windowHidden) this.update({ windowHidden: hidden });
  }

  canWander(): boolean {
    return activityOf(this.state).wander;
  }

  resetActivity(): void {
    this.update({
      lastActivityAt: Date.now(),
      isSleeping: false,
      activeAction: null,
      idleFired: noneFired,
    });
  }

  playAction(id: string, reset = true): void {
    const pack = this.state.currentPack;
    if (!pack || !pack.custom_actions.some((action) => action.id === id)) return;
    if (reset) this.resetActivity();
    const token = this.state.tokenCounter + 1;
    this.update({ isWalking: false, isSleeping: false, tokenCounter: token, activeAction: { id, token } });
  }

  updateSettings(partial: Partial<PlayerSettings>): void {
    this.resetActivity();
    this.replaceSettings({ ...this.state.settings, ...partial });
  }

  // The entry's other members stay exactly as stored, unsanitised.
  updateTrigger(id: string, partial: Partial<ActionTrigger>): void {
    this.resetActivity();
    const { settings } = this.state;
    const stored = storedTriggerOf(settings.actionTriggers, id);
    const base = isRecord(stored) ? stored : defaultTrigger;
    this.replaceSettings({ ...settings, actionTriggers: { ...settings.actionTriggers, [id]: { ...base, ...partial } } });
  }

  replaceSettings(settings: PlayerSettings): void {
    this.update({ settings });
    this.persist(settings);
  }

  // A second start of the program brings the running pet forward with its panel open.
  openPanel(): void {
    this.resetActivity();
    this.update({ panelOpen: true });
  }

  closePanel(): void {
    this.resetActivity();
    this.update({ panelOpen: false });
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
      this.update({ errorText: dialogFailurePrefix + failureText(failure) });
      return;
    }
    if (typeof path === 'string') await this.loadPack(path);
  }

  async setAutostart(enabled: boolean): Promise<void> {
    this.resetActivity();
    try {
      this.update({ autostart: await this.shell.setAutostart(enabled) });
    } catch (failure) {
      this.update({ errorText: failureText(failure) });
    }
  }

  // The entry may have been removed by hand since it was last read, so every opening of
  // the panel asks again.
  private async readAutostart(): Promise<void> {
    try {
      this.update({ autostart: await this.shell.autostartEnabled() });
    } catch {
      // The switch keeps what it last showed; the next opening of the panel asks again.
    }
  }

  // Loads are not serialised: each applies its own outcome when its answer arrives.
  async loadPack(path: string): Promise<boolean> {
    this.update({ errorText: '' });
    let pack: LoadedPack;
    try {
      // A host that draws the character keeps the sheets itself and sends short references.
      const args = this.shell.drawsSprites ? { path, sprites: 'reference' } : { path };
      pack = await this.shell.invoke<LoadedPack>('load_pack_from_path', args);
    } catch (failure) {
      this.update({ errorText: failureText(failure), panelOpen: true });
      return false;
    }
    this.update({
      currentPack: pack,
      isWalking: false,
      isSleeping: false,
      activeAction: null,
      idleFired: noneFired,
      randomSchedule: new Map(),
      panelOpen: false,
      lastActivityAt: Date.now(),
    });
    try {
      writeLastPackPath(this.storage, path);
    } catch (failure) {
      this.update({ errorText: failureText(failure), panelOpen: true });
      return false;
    }
    return true;
  }

  pressStage(point: PagePoint): void {
    this.update({ suppressNextClick: false, pressPoint: point });
  }

  // A move without the primary button held can only follow a press released somewhere the
  // stage never heard of; that press is dropped, so no drag starts without the button down.
  movePointer(point: PagePoint, primaryHeld: boolean): void {
    const { pressPoint, isDragging } = this.state;
    if (pressPoint === null || isDragging) return;
    if (!primaryHeld) {
      this.update({ pressPoint: null });
      return;
    }
    if (Math.abs(point.x - pressPoint.x) > moveThresholdPx || Math.abs(point.y - pressPoint.y) > moveThresholdPx) {
      void this.startDrag();
    }
  }

  async startDrag(): Promise<void> {
    if (this.state.isDragging) return;
    this.update({ isDragging: true, suppressNextClick: true });
    this.resetActivity();
    this.update({ isWalking: false });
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
    this.update({ pressPoint: null, isDragging: false, lastActivityAt: Date.now() });
  }

  onStageClick(): void {
    if (this.state.suppressNextClick) {
      this.update({ suppressNextClick: false });
      return;
    }
    const wasPlaying = this.state.activeAction !== null;
    this.resetActivity();
    if (wasPlaying) return;
    const { currentPack, settings } = this.state;
    const onClick = (currentPack?.custom_actions ?? []).filter(
      (action) => sanitizeStored(settings, action.id).onClick,
    );
    if (onClick.length > 0) this.playAction(pickOne(onClick, this.random).id, false);
  }

  onStageContextMenu(): void {
    this.resetActivity();
    this.update({ panelOpen: !this.state.panelOpen });
  }

  private persist(settings: PlayerSettings): void {
    try {
      saveSettings(this.storage, settings);
    } catch {
      // A storage that refuses the write leaves the change in memory; the page carries on
      // with it and the next successful write saves the whole record again.
    }
  }

  private update(patch: Partial<PlayerState>): void {
    const previous = this.state;
    const changed = (Object.keys(patch) as Array<keyof PlayerState>).some(
      (key) => !Object.is(previous[key], patch[key]),
    );
    if (!changed) return;
    this.state = { ...previous, ...patch };
    this.react(previous);
    for (const listener of [...this.listeners]) listener();
  }

  private react(previous: PlayerState): void {
    const next = this.state;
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
      if (this.state.activeAction?.token === activeAction.token) this.update({ activeAction: null });
    }, action.duration_ms);
  }

  // Set up from scratch whenever its inputs change, so its one-second rhythm restarts.
  private restartSleepCheck(): void {
    if (this.sleepTimer !== null) clearInterval(this.sleepTimer);
    this.sleepTimer = null;
    const { settings, currentPack } = this.state;
    if (effectiveSettings(settings).sleeping && hasSprite(currentPack, 'sleeping')) {
      this.sleepTimer = setInterval(() => this.sleepCheck(), tickMs);
    } else {
      this.update({ isSleeping: false });
    }
  }

  private sleepCheck(): void {
    const s = this.state;
    this.update({
      isSleeping:
        Date.now() - s.lastActivityAt >= effectiveSettings(s.settings).sleepAfterMinutes * 60000 &&
        activityOf(s).sleep,
    });
  }

  private runTriggerTick(): void {
    const s = this.state;
    // A free pet always has a pack; the second test tells the compiler so.
    if (!activityOf(s).triggers || s.currentPack === null) return;
    const outcome = triggerTick({
      now: Date.now(),
      lastActivityAt: s.lastActivityAt,
      actions: s.currentPack.custom_actions,
      storedTriggers: s.settings.actionTriggers,
      idleFired: s.idleFired,
      randomSchedule: s.randomSchedule,
      random: this.random,
    });
    this.update({ idleFired: outcome.idleFired, randomSchedule: outcome.randomSchedule });
    if (outcome.play !== null) this.playAction(outcome.play, false);
  }
}

function sanitizeStored(settings: PlayerSettings, id: string): ActionTrigger {
  return sanitizeTrigger(storedTriggerOf(settings.actionTriggers, id));
}
