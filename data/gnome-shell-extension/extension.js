/* exported init */
// Lumo Pet Player's helper in GNOME Shell. In GNOME's Wayland session the pet is an X11 window
// through Xwayland, and two things it needs are known only to the shell there:
//  - which window is active, and whether it is fullscreen, when it is a Wayland window: X11
//    clients hear nothing of those. The monitors where a fullscreen window is the one the user
//    works in are published as FullscreenMonitors, and the pet hides while it stands on one.
//  - which pixels of the pet take the pointer. mutter 43 applies an X11 window's input shape
//    to its Wayland surface only until the surface's next commit, and the pet redraws every
//    frame, so its whole square takes every click. The pet sends its input shape here
//    (SetInputShape); while the pointer is over the pet's square and outside that shape, the
//    window is made to pick nothing, so the click reaches the window beneath.

const { Clutter, Gio, GLib, Meta } = imports.gi;
const Main = imports.ui.main;
const PointerWatcher = imports.ui.pointerWatcher;

const BUS_NAME = 'app.lumo.PetPlayer.Shell';
const OBJECT_PATH = '/app/lumo/PetPlayer/Shell';
const INTERFACE = `<node>
  <interface name="app.lumo.PetPlayer.Shell">
    <property name="FullscreenMonitors" type="a(iiii)" access="read"/>
    <method name="SetInputShape">
      <arg name="window" type="t" direction="in"/>
      <arg name="rectangles" type="a(iiii)" direction="in"/>
    </method>
  </interface>
</node>`;

// How often the pointer is looked at while it moves, in milliseconds: a click that follows the
// pointer's arrival on the character or beside it sooner than this may go the old way.
const POINTER_POLL_MS = 25;

// A window the user works in, as the X11 side of the pet sees one: not minimised, not one that
// keeps out of the taskbar (the pet itself, panels, docks), a plain window or a dialog.
function isOrdinary(window) {
    const type = window.get_window_type();
    return !window.minimized && !window.is_skip_taskbar() &&
        (type === Meta.WindowType.NORMAL || type === Meta.WindowType.DIALOG);
}

class FullscreenMonitors {
    constructor(changed) {
        this._changed = changed;
        this._value = [];
        this._windowSignals = new Map();
        this._signals = [
            [global.display, global.display.connect('notify::focus-window', () => this._queue())],
            [global.display, global.display.connect('restacked', () => this._queue())],
            [global.display, global.display.connect('in-fullscreen-changed', () => this._queue())],
            [global.display, global.display.connect('window-entered-monitor', () => this._queue())],
            [global.display, global.display.connect('window-left-monitor', () => this._queue())],
            [global.display, global.display.connect('window-created',
                (_display, window) => this._follow(window))],
            [global.workspace_manager, global.workspace_manager.connect('active-workspace-changed',
                () => this._queue())],
            [Main.layoutManager, Main.layoutManager.connect('monitors-changed',
                () => this._queue())],
        ];
        for (const actor of global.get_window_actors())
            this._follow(actor.meta_window);
        this._value = this._compute();
    }

    get value() {
        return this._value;
    }

    destroy() {
        for (const [object, id] of this._signals)
            object.disconnect(id);
        for (const [window, ids] of this._windowSignals)
            ids.forEach(id => window.disconnect(id));
        this._windowSignals.clear();
        if (this._idle)
            GLib.source_remove(this._idle);
        this._idle = 0;
    }

    _follow(window) {
        if (this._windowSignals.has(window))
            return;
        this._windowSignals.set(window, [
            window.connect('notify::fullscreen', () => this._queue()),
            window.connect('notify::minimized', () => this._queue()),
            window.connect('unmanaged', () => {
                this._windowSignals.get(window).forEach(id => window.disconnect(id));
                this._windowSignals.delete(window);
                this._queue();
            }),
        ]);
    }

    // The signals of one change come in bursts; they are weighed together once the shell is idle.
    _queue() {
        if (this._idle)
            return;
        this._idle = GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            this._idle = 0;
            const value = this._compute();
            if (JSON.stringify(value) !== JSON.stringify(this._value)) {
                this._value = value;
                this._changed(value);
            }
            return GLib.SOURCE_REMOVE;
        });
    }

    // The monitors whose deciding window is fullscreen. The active window decides, on its own
    // monitor; while a window the user does not work in has the focus (the pet with its panel
    // open), the topmost window the user works in on each monitor decides there.
    _compute() {
        const focus = global.display.focus_window;
        let fullscreen = [];
        if (focus && isOrdinary(focus)) {
            if (focus.is_fullscreen())
                fullscreen = [focus.get_monitor()];
        } else if (focus) {
            const workspace = global.workspace_manager.get_active_workspace();
            const windows = global.display.sort_windows_by_stacking(
                global.get_window_actors().map(actor => actor.meta_window)
                    .filter(w => isOrdinary(w) && w.located_on_workspace(workspace)));
            const decided = new Set();
            for (const window of windows.reverse()) {
                const monitor = window.get_monitor();
                if (decided.has(monitor))
                    continue;
                decided.add(monitor);
                if (window.is_fullscreen())
                    fullscreen.push(monitor);
            }
        }
        return fullscreen.filter(m => m >= 0 && m < global.display.get_n_monitors())
            .sort((a, b) => a - b)
            .map(m => {
                const area = global.display.get_monitor_geometry(m);
                return [area.x, area.y, area.width, area.height];
            });
    }
}

class InputShapes {
    constructor() {
        // By X11 window id: the rectangles that take the pointer, in the window's pixels, the
        // watch on the bus name of the program that sent them, and the window once found.
        this._pets = new Map();
        this._watch = null;
        this._pointer = Clutter.get_default_backend().get_default_seat().get_pointer();
        // A pet shown again, back from under a fullscreen window, is a new window whose whole
        // square takes the pointer.
        this._mapped = global.window_manager.connect('map', () => this._update());
    }

    set(sender, xid, rectangles) {
        const pet = this._pets.get(xid);
        if (pet) {
            pet.rectangles = rectangles;
        } else {
            const vanished = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
                Gio.BusNameWatcherFlags.NONE, null, () => this._forget(xid));
            this._pets.set(xid, { rectangles, vanished, window: null });
        }
        if (!this._watch) {
            this._watch = PointerWatcher.getPointerWatcher().addWatch(POINTER_POLL_MS,
                () => this._update());
        }
        this._update();
    }

    destroy() {
        global.window_manager.disconnect(this._mapped);
        for (const xid of [...this._pets.keys()])
            this._forget(xid);
    }

    _forget(xid) {
        const pet = this._pets.get(xid);
        if (!pet)
            return;
        Gio.bus_unwatch_name(pet.vanished);
        this._stopFollowing(pet);
        this._pets.delete(xid);
        const surface = this._surfaceOf(xid);
        if (surface && !surface.reactive) {
            surface.reactive = true;
            global.stage.repick_device(this._pointer);
        }
        if (this._pets.size === 0 && this._watch) {
            this._watch.remove();
            this._watch = null;
        }
    }

    // A pet that walks under a pointer at rest changes what lies under it too.
    _follow(pet, window) {
        if (pet.window === window)
            return;
        this._stopFollowing(pet);
        pet.window = window;
        pet.moved = window.connect('position-changed', () => this._update());
        pet.unmanaged = window.connect('unmanaged', () => this._stopFollowing(pet));
    }

    _stopFollowing(pet) {
        if (!pet.window)
            return;
        pet.window.disconnect(pet.moved);
        pet.window.disconnect(pet.unmanaged);
        pet.window = null;
    }

    // mutter names an X11 window by its id.
    _actorOf(xid) {
        const name = `0x${xid.toString(16)}`;
        return global.get_window_actors().find(a => a.meta_window.get_description() === name);
    }

    _surfaceOf(xid) {
        const actor = this._actorOf(xid);
        return actor ? actor.get_first_child() : null;
    }

    // Lets the pet's surface pick the pointer only where its shape takes it, and tells the
    // Wayland side at once when that changed under the pointer.
    _update() {
        const [x, y] = global.get_pointer();
        let changed = false;
        for (const [xid, pet] of this._pets) {
            const actor = this._actorOf(xid);
            const surface = actor ? actor.get_first_child() : null;
            if (!surface)
                continue;
            this._follow(pet, actor.meta_window);
            // The window's own rectangle: its actor follows a move only at the next frame.
            const area = actor.meta_window.get_buffer_rect();
            const px = x - area.x;
            const py = y - area.y;
            const over = px >= 0 && py >= 0 && px < area.width && py < area.height;
            const takes = !over || pet.rectangles.some(([left, top, width, height]) =>
                px >= left && py >= top && px < left + width && py < top + height);
            if (surface.reactive !== takes) {
                surface.reactive = takes;
                changed = true;
            }
        }
        if (changed)
            global.stage.repick_device(this._pointer);
    }
}

class PetPlayerHelper {
    enable() {
        this._monitors = new FullscreenMonitors(value => {
            this._dbus.emit_property_changed('FullscreenMonitors',
                new GLib.Variant('a(iiii)', value));
        });
        this._shapes = new InputShapes();
        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._dbus.unexport();
        this._dbus = null;
        this._shapes.destroy();
        this._shapes = null;
        this._monitors.destroy();
        this._monitors = null;
    }

    get FullscreenMonitors() {
        return this._monitors.value;
    }

    SetInputShapeAsync([xid, rectangles], invocation) {
        this._shapes.set(invocation.get_sender(), xid, rectangles);
        invocation.return_value(null);
    }
}

function init() {
    return new PetPlayerHelper();
}
