"""What the scenario scripts read from a sim trace: its lines and events, the moments of a run
under short labels, the check that they came in a given order, and the preferences at the end."""
import json
import sys


def read(path):
    """All lines of the trace, and its events alone."""
    lines = [json.loads(line) for line in open(path)]
    return lines, [line for line in lines if line['kind'] == 'event']


def label(event):
    """A run's moment as the scripts name it: design events, toasts and sounds by their text,
    scene loads by their index, everything else by its name."""
    name = event['name']
    if name == 'design_event': return 'design:' + event['event']
    if name == 'toast': return 'toast:' + event['text']
    if name == 'sound': return 'sound:' + event['cue']
    if name in ('scene_loaded', 'load_scene'): return '%s:%d' % (name, event['index'])
    return name


def expect_in_order(script, seen, want):
    """Ends the script with a message unless every label of `want` is in `seen`, in that order
    (others may come between)."""
    pos = 0
    for w in want:
        try:
            pos = seen.index(w, pos) + 1
        except ValueError:
            sys.exit('%s: missing or out of order: %s\nseen: %s' % (script, w, seen))


def end_prefs(lines):
    """The stored preferences when the run ended."""
    return next(line for line in lines if line['kind'] == 'end')['prefs']
