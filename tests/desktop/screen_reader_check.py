#!/usr/bin/python3
"""What a screen reader hears of the running program, through the desktop's
accessibility bus (AT-SPI): run by tests/desktop/screen-reader-check with the
program started beside it. Makes a new patient, presses the cells of the
score tables, opens the perio mouth view and checks the roles, names and
actions the reader is given. Exit status 0 when all
hold; each failure is printed."""
import os
import sys
import time

import pyatspi

DEADLINE_S = 240  # generous: a busy machine is slow, never wrong
PROGRAM_PID = int(os.environ.get("QVX_PROGRAM_PID", "0"))
failures = []


def program_running():
    """Whether the program started beside the check still runs (an ended one
    not yet collected by its parent counts as ended)."""
    if not PROGRAM_PID:
        return True
    try:
        with open(f"/proc/{PROGRAM_PID}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_for(what, find):
    end = time.time() + DEADLINE_S
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        if not program_running():
            print(f"FAIL: the program ended while the check waited for {what}")
            sys.exit(1)
        time.sleep(0.2)
    print(f"FAIL: {what} did not come within {DEADLINE_S} s")
    sys.exit(1)


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(node[i] for i in range(node.childCount))
        except Exception:
            pass


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Quorvatex Professional":
            return app
    return None


def window(role, name_start):
    app = program()
    if not app:
        return None
    for w in app:
        if w is not None and w.getRoleName() == role and (w.name or "").startswith(name_start):
            return w
    return None


def named(root, role, name):
    for node in nodes(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus") or i == action.nActions - 1:
            action.doAction(i)
            return


def check(condition, text):
    if not condition:
        failures.append(text)
        print("FAIL:", text)


main = wait_for("the main window (a frame)", lambda: window("frame", "Quorvatex Professional"))
new = wait_for("the toolbar's New", lambda: named(main, "push button", "New"))
wait_for("New enabled", lambda: new.getState().contains(pyatspi.STATE_ENABLED) and new)
press(new)

patient = wait_for("the patient window (a dialog)", lambda: window("dialog", "Patient Information"))
first = wait_for("the first-name box named by its caption", lambda: named(patient, "text", "First:"))
last = named(patient, "text", "Last Name:")
check(last is not None, "the last-name box is named 'Last Name:'")
check(named(patient, "text", "Patient Number:") is not None, "the patient number box is named 'Patient Number:'")
first.queryEditableText().setTextContents("John")
last.queryEditableText().setTextContents("Doe")
press(named(patient, "push button", "Done"))



def actions_of(node):
    try:
        action = node.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except Exception:
        return []


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return True
    return False


def enabled(node):
    return node if node is not None and node.getState().contains(pyatspi.STATE_ENABLED) else None


# The score tables: the cells of the actual scores open nothing and offer no
# press; a cell of the average scores is pressed as it is clicked, which
# opens its conversion (or says the program is not calibrated).
tables_button = wait_for("the toolbar's Tables", lambda: enabled(named(main, "push button", "Tables")))
press(tables_button)
tables = wait_for("the score tables (a dialog)", lambda: window("dialog", "Quorvatex Professional - Data View"))


def cells(root):
    return [n for n in nodes(root) if n.getRoleName() == "table cell"]


press(wait_for("the Actual table button", lambda: enabled(named(tables, "push button", "Actual"))))
actual = wait_for("the actual scores' cells", lambda: cells(tables))
check(not [n.name for n in actual if "Press" in actions_of(n)], "the actual scores' cells offer no press")
press(named(tables, "push button", "Average"))
average = wait_for("the average scores' cells with a press",
                   lambda: [n for n in cells(tables) if "Press" in actions_of(n)])
check(len(average) >= 32, f"every average cell has a press action ({len(average)} have)")
before = {(w.getRoleName(), w.name) for w in program()}
do_action(average[0], "Press")
opened = wait_for("the window a press on a cell opens",
                  lambda: [w for w in program() if (w.getRoleName(), w.name) not in before
                           and w.getRoleName() in ("dialog", "alert")])
print("a press on a cell opened:", [w.name for w in opened])
for w in opened:
    for button in ("OK", "Done", "Close"):
        b = named(w, "push button", button)
        if b is not None:
            press(b)
            break
wait_for("the window the cell opened to close",
         lambda: not [w for w in program() if (w.getRoleName(), w.name) not in before
                      and w.getRoleName() in ("dialog", "alert")] or None)
press(named(tables, "push button", "Done"))
wait_for("the score tables to close", lambda: window("dialog", "Quorvatex Professional - Data View") is None or None)

perio = wait_for("Perio Samples enabled", lambda: (lambda b: b if b and b.getState().contains(pyatspi.STATE_ENABLED) else None)(named(main, "push button", "Perio")))
press(perio)
view = wait_for("the perio mouth view (a dialog)", lambda: window("dialog", "Patient Chart - Doe John"))
teeth = [n.name for n in nodes(view) if (n.name or "").startswith("Tooth ")]
check(len(teeth) == 32, f"32 teeth are named, not {len(teeth)}")
check("Tooth I - 1, no reading" in teeth, f"tooth 1 is 'Tooth I - 1, no reading' (names: {teeth[:4]})")
check(named(view, "push button", "Next visit") is not None, "the visit arrows say 'Next visit'")
check(named(view, "push button", "Previous visit") is not None, "the visit arrows say 'Previous visit'")
breaks = [n.name for n in nodes(view) if "\r" in (n.name or "") or "\n" in (n.name or "")]
check(not breaks, f"no name breaks its line: {breaks}")
marks = [n.name for n in nodes(view) if "&" in (n.name or "")]
check(not marks, f"no name carries a mnemonic mark: {marks}")


def actions(node):
    try:
        action = node.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except Exception:
        return []


tooth_nodes = [n for n in nodes(view) if (n.name or "").startswith("Tooth ")]
unpressable = [n.name for n in tooth_nodes if "Press" not in actions(n)]
check(not unpressable, f"every tooth has a press action: {unpressable[:4]}")
check(named(view, "push button", "Calendar") is not None, "the calendar picture is a button named 'Calendar'")
unnamed = [n.getRoleName() for n in nodes(view)
           if n.getRoleName() in ("push button", "text", "check box") and not (n.name or "").strip()]
check(not unnamed, f"no control is unnamed: {unnamed}")
# A press on a tooth does what a click does: the new patient's visit has no
# date yet, so the program asks for one.
first_tooth = next((n for n in tooth_nodes if n.name.startswith("Tooth I - 1,")), None)
if first_tooth is not None:
    action = first_tooth.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
    wait_for("the date question after a press on a tooth",
             lambda: window("alert", "Quorvatex Professional Date Entry")
             or window("dialog", "Quorvatex Professional Date Entry"))

if failures:
    sys.exit(1)
print("screen reader check: all hold")
