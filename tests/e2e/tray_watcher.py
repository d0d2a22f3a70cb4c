"""A tray host of the end-to-end tests' own: it takes the name a desktop's panel takes for its
status area (org.kde.StatusNotifierWatcher) on the session bus it is started on, and tells on
standard output each status icon that registers: "item <bus name> <object path>", and each that
goes, as a watcher learns it, by its bus name losing its owner: "gone <bus name> <object path>".
Run by the system's own Python, whose python3-dbus and python3-gi are Debian's.

    DBUS_SESSION_BUS_ADDRESS=... /usr/bin/python3 tray_watcher.py
"""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged", dbus.BUS_DAEMON_IFACE,
                                dbus.BUS_DAEMON_NAME, dbus.BUS_DAEMON_PATH)

    def owner_changed(self, name, _old_owner, new_owner):
        if new_owner:
            return
        for item in [item for item in self.items if item.startswith(f"{name}/")]:
            self.items.remove(item)
            print(f"gone {name} {item[len(name):]}", flush=True)
            self.StatusNotifierItemUnregistered(item)

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names itself by its object path on the caller's connection, or by a bus name.
        path = service if service.startswith("/") else "/StatusNotifierItem"
        owner = sender if service.startswith("/") else service
        self.items.append(f"{owner}{path}")
        print(f"item {owner} {path}", flush=True)
        self.StatusNotifierItemRegistered(f"{owner}{path}")

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"IsStatusNotifierHostRegistered": dbus.Boolean(True),
                "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s")}


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(WATCHER, bus)
    watcher = Watcher(bus)
    print("watching", flush=True)
    GLib.MainLoop().run()
    del name, watcher


if __name__ == "__main__":
    sys.exit(main())
