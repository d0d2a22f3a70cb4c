import type { LoadedPack } from '../model/loadedPack';
import { writeLastPackPath, type KeyValueStorage } from '../settings/settingsStore';
import { failureText, type Shell } from '../shell/shell';
import { activityReset } from './activityTransitions';
import { noneFired } from './initialState';
import type { PlayerStore } from './playerStore';
import { combine, type Transition } from './transition';

const dialogTitle = '匯入 LumoPack';
const dialogFilterName = 'LumoPack 角色包';
const allFilesFilterName = '所有檔案';
const dialogFailurePrefix = '無法開啟檔案選擇器：';
// A read that takes longer than this waits on a slow or stalled disk; the panel then names it.
export const packReadingNoticeMs = 2000;

// Picking a pack through the host's file dialog, loading it, and remembering its path so that
// it comes back at the next start.
export class PackImport {
  private latestLoad = 0;

  constructor(
    private readonly shell: Shell,
    private readonly storage: KeyValueStorage,
    private readonly store: PlayerStore,
  ) {}

  async importPack(): Promise<void> {
    this.store.apply(activityReset(Date.now()));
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

  // The host says where the sample pack lies once; without an answer there is none to offer.
  async findSamplePack(): Promise<void> {
    try {
      this.store.apply({ state: { samplePack: await this.shell.samplePack() } });
    } catch {
      // The panel offers the import alone, as it would where no sample is installed.
    }
  }

  async loadSamplePack(): Promise<void> {
    const path = this.store.getState().samplePack;
    if (path === null) return;
    this.store.apply(activityReset(Date.now()));
    await this.loadPack(path);
  }

  // Loads are not serialised, and the newest one asked wins: a pack on a share that stopped
  // answering never holds back the one the user imports next, and its late answer is dropped.
  async loadPack(path: string): Promise<boolean> {
    const load = ++this.latestLoad;
    const isLatest = () => load === this.latestLoad;
    this.store.apply({ state: { errorText: '', packReading: '' } });
    const notice = setTimeout(() => {
      if (isLatest()) this.store.apply({ state: { packReading: path } });
    }, packReadingNoticeMs);
    let pack: LoadedPack;
    try {
      // A host that draws the character keeps the sheets itself and sends short references.
      const args = this.shell.drawsSprites ? { path, sprites: 'reference' } : { path };
      pack = await this.shell.invoke<LoadedPack>('load_pack_from_path', args);
    } catch (failure) {
      if (isLatest()) this.store.apply(loadFailed(failure));
      return false;
    } finally {
      clearTimeout(notice);
    }
    if (!isLatest()) return false;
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
}

// A new pack starts at rest, with the panel closed and the triggers and activity clock afresh.
function packLoaded(pack: LoadedPack, now: number): Transition {
  return {
    state: {
      currentPack: pack,
      packReading: '',
      isWalking: false,
      isSleeping: false,
      activeAction: null,
      panelOpen: false,
    },
    books: { idleFired: noneFired, randomSchedule: new Map(), lastActivityAt: now },
  };
}

function loadFailed(failure: unknown): Transition {
  return { state: { errorText: failureText(failure), packReading: '', panelOpen: true } };
}
