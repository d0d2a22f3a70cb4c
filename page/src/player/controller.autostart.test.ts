import { describe, expect, it } from 'vitest';
import type { PlayerController } from './controller';
import { action, pack, settle } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;

const fixture = controllerFixture(7_000_000);

async function shownWithPack() {
  const made = await fixture.start({ loaded: pack({ custom_actions: [action('wave')] }), settings: { wander: false } });
  controller = made.controller;
  return made;
}

describe('start at login', () => {
  it('is unknown until the host answers, then shows whether the entry is there', async () => {
    const made = fixture.make();
    controller = made.controller;
    made.shell.autostart = true;
    expect(controller.getState().autostart).toBeNull();
    controller.pageShown();
    await settle();
    expect(controller.getState().autostart).toBe(true);
  });

  it('asks again at every opening of the panel, since the entry may be removed by hand', async () => {
    const { shell } = await shownWithPack();
    expect(shell.callsOf('autostartEnabled')).toHaveLength(1);
    shell.autostart = true;
    controller.onStageContextMenu();
    await settle();
    expect(controller.getState().autostart).toBe(true);
    controller.closePanel();
    shell.autostart = false;
    controller.onStageContextMenu();
    await settle();
    expect(shell.callsOf('autostartEnabled')).toHaveLength(3);
    expect(controller.getState().autostart).toBe(false);
  });

  it.each([true, false])('turned to %s, shows what the host answers', async (enabled) => {
    const { shell } = await shownWithPack();
    shell.autostart = !enabled;
    await controller.setAutostart(enabled);
    expect(shell.callsOf('setAutostart')).toEqual([[enabled]]);
    expect(controller.getState().autostart).toBe(enabled);
    expect(controller.getState().errorText).toBe('');
  });

  it('a change stops a previewed action like every other change in the panel', async () => {
    await shownWithPack();
    controller.playAction('wave');
    await controller.setAutostart(true);
    expect(controller.getState().activeAction).toBeNull();
  });

  it('a failed write shows its reason and changes nothing else', async () => {
    const { shell, storage } = await shownWithPack();
    controller.onStageContextMenu();
    await settle();
    const reason = 'cannot write /home/u/.config/autostart/app.lumo.PetPlayer.desktop: Permission denied';
    shell.fail('setAutostart', reason);
    const before = controller.getState();
    const stored = [...storage.entries];
    await controller.setAutostart(true);
    const after = controller.getState();
    expect(after.errorText).toBe(reason);
    expect(after.autostart).toBe(false);
    expect(after.panelOpen).toBe(true);
    expect(after.settings).toBe(before.settings);
    expect(after.currentPack).toBe(before.currentPack);
    expect([...storage.entries]).toEqual(stored);
  });

  it('a failed query leaves the switch as it was', async () => {
    const { shell } = await shownWithPack();
    await controller.setAutostart(true);
    shell.fail('autostartEnabled', 'the window is not ready');
    controller.onStageContextMenu();
    await settle();
    expect(controller.getState().autostart).toBe(true);
    expect(controller.getState().errorText).toBe('');
  });
});
