import { useLayoutEffect, useRef } from 'preact/hooks';
import type { PlayerApi } from '../player/api';
import type { PlayerState } from '../player/types';
import { CustomActionSection } from './CustomActionSection';
import { EmptyState } from './EmptyState';
import { PanelHeader } from './PanelHeader';
import { SettingsList } from './SettingsList';
import { useEscapeToClose } from './useEscapeToClose';
import { useRevealInPanel } from './useRevealInPanel';
import './panel.css';

const noPackTitle = '先匯入角色包';
const hint = '左鍵拖曳角色可移動；右鍵角色可開啟或收起設定。';
const packReadingPrefix = '正在讀取角色包：';

// The settings card under the character. It keeps no state of its own: every
// control shows what the player holds now, and every press goes to the player.
// The panel is often shorter than its content, so a failed load's text, which comes
// last, is scrolled into view whenever it appears, with the import button when both fit.
export function Panel({
  player,
  state,
  shown = true,
  drawn = true,
}: {
  player: PlayerApi;
  state: PlayerState;
  shown?: boolean;
  // Open but not to be drawn yet: the window has not grown to hold it.
  drawn?: boolean;
}) {
  const panelRef = useRef<HTMLDivElement>(null);
  const errorRef = useRef<HTMLParagraphElement>(null);
  const importRef = useRef<HTMLButtonElement>(null);
  // Each opening starts at the top and brings a failed load's text into view again, as a
  // panel built anew would.
  useRevealInPanel(panelRef, errorRef, importRef, shown ? state.errorText : null);
  useLayoutEffect(() => {
    if (!shown && panelRef.current) panelRef.current.scrollTop = 0;
  }, [shown]);
  const pack = state.currentPack;
  const importPack = () => void player.importPack();
  const closePanel = () => player.closePanel();
  useEscapeToClose(shown, closePanel);
  return (
    <div ref={panelRef} class={!shown ? 'panel panel-closed' : drawn ? 'panel' : 'panel panel-waiting'} inert={!shown}>
      <PanelHeader title={pack ? pack.display_name : noPackTitle} onClose={closePanel} />
      {/* At the top, where every opening starts, so that it is seen before any change is made. */}
      {state.saveProblem !== '' && (
        <p class="error-message save-problem" role="status">
          {state.saveProblem}
        </p>
      )}
      {state.packReading !== '' && (
        <p class="status-message pack-reading" role="status">
          {packReadingPrefix + state.packReading}
        </p>
      )}
      {pack ? (
        <>
          <p class="pack-caption">{pack.package_name}.lumopack</p>
          <SettingsList player={player} settings={state.settings} pack={pack} autostart={state.autostart === true} />
          {pack.custom_actions.length > 0 && (
            <CustomActionSection
              player={player}
              actions={pack.custom_actions}
              actionTriggers={state.settings.actionTriggers}
              playingId={state.activeAction?.id ?? null}
            />
          )}
          <div class="panel-actions">
            <button type="button" class="secondary-button" onClick={importPack}>
              更換角色包
            </button>
            <button type="button" class="text-button" onClick={closePanel}>
              收起設定
            </button>
          </div>
        </>
      ) : (
        <EmptyState
          onImport={importPack}
          importRef={importRef}
          onLoadSample={state.samplePack === null ? undefined : () => void player.loadSamplePack()}
        />
      )}
      <button type="button" class="exit-button" onClick={() => void player.exit()}>
        結束程式
      </button>
      {state.errorText !== '' && (
        <p ref={errorRef} class="error-message" role="alert">
          {state.errorText}
        </p>
      )}
      <p class="panel-hint">{hint}</p>
    </div>
  );
}
