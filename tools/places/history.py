"""The place history file: which shipped place each identifier of an earlier
core file names now, and what each core file version shipped.

released/<version>.tsv holds every item that a core file of that "Version"
shipped: one header line of the item keys, then one item a line, values
separated by tabs. Where one version was committed more than once, every
identifier of each commit is there, each with its item as the last commit
that shipped it gave it. The generator adds the current version's items
(keeping the rows of that version that it no longer makes, since they may
have been committed), so the file of a version must not be edited once a
core file of that version has been committed.

The history file is a dictionary of two dictionaries:
  "Successors"  identifier an earlier core file shipped and the current one
                does not -> the identifier of a place the current file ships
  "Released"    version (decimal text) -> {identifier: digest of its item as
                that version shipped it}
"""

import hashlib
import os
import plistlib

KEY_SEPARATOR = b"\x1f"
ITEM_SEPARATOR = b"\x1e"


class HistoryError(Exception):
    pass


def digest(item):
    """SHA-256 over the item's keys in ascending order of their UTF-8 bytes,
    each as key, 0x1F, value, 0x1E; its first 16 bytes in lowercase hex."""
    h = hashlib.sha256()
    for key in sorted(item, key=lambda k: k.encode("utf-8")):
        value = item[key]
        if not isinstance(key, str) or not isinstance(value, str):
            raise HistoryError("item %r: %r is a %s, not a text" % (
                item.get("LocationID"), key, type(value).__name__))
        h.update(key.encode("utf-8") + KEY_SEPARATOR + value.encode("utf-8") + ITEM_SEPARATOR)
    return h.hexdigest()[:32]


def read_version(path):
    """[item] of one released/<version>.tsv."""
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    keys = lines[0].split("\t")
    items = []
    for n, line in enumerate(lines[1:], 2):
        if not line:
            continue
        values = line.split("\t")
        if len(values) != len(keys):
            raise HistoryError("%s:%d: %d fields, expected %d" % (path, n, len(values), len(keys)))
        items.append(dict(zip(keys, values)))
    return items


def version_text(items):
    """The released/<version>.tsv text of the items, in the order given."""
    keys = sorted({k for i in items for k in i})
    rows = ["\t".join(keys)]
    for item in items:
        values = [item.get(k, "") for k in keys]
        for value in values:
            if not isinstance(value, str) or "\t" in value or "\n" in value:
                raise HistoryError("item %r: a value the released table cannot hold: %r" % (
                    item.get("LocationID"), value))
        rows.append("\t".join(values))
    return "\n".join(rows) + "\n"


def read_versions(folder):
    """{version: [item]} of every released/<version>.tsv."""
    out = {}
    for name in os.listdir(folder):
        stem, ext = os.path.splitext(name)
        if ext == ".tsv" and stem.isdigit():
            out[int(stem)] = read_version(os.path.join(folder, name))
    return out


def with_current(versions, version, items):
    """versions with the current version's items: the items made now, then
    those an earlier run of that version made that are not made now."""
    made = {i["LocationID"] for i in items}
    kept = [i for i in versions.get(version, []) if i["LocationID"] not in made]
    out = dict(versions)
    out[version] = list(items) + kept
    return out


def earlier_items(versions, shipped):
    """{identifier: item, as the last version that shipped it gave it} of the
    identifiers a version shipped that the current file does not."""
    out = {}
    for version in sorted(versions):
        for item in versions[version]:
            if item["LocationID"] not in shipped:
                out[item["LocationID"]] = item
    return out


def successors(gone, shipped, previous, find):
    """{identifier: shipped identifier} for every gone identifier.

    gone: {identifier: item} of the identifiers no longer shipped; shipped:
    the identifiers shipped now; previous: the Successors of the last history
    file, kept where they still lead to a shipped place (through the
    successors of this run where their place has gone since), so that a user
    upgrading over several versions lands where one upgrading once does;
    find(identifier, item): the shipped identifier the generator chooses, or
    None. Raises HistoryError naming every identifier left without one."""
    out, missing = {}, []

    def resolve(key, seen):
        if key in shipped:
            return key
        if key in out or key in seen:
            return out.get(key)
        seen.add(key)
        target = previous.get(key)
        found = resolve(target, seen) if target else None
        if found is None and key in gone:
            found = find(key, gone[key])
            if found is not None and found not in shipped:
                found = None
        if found is not None:
            out[key] = found
        return found

    for key in sorted(gone, key=lambda k: (len(k), k)):
        if resolve(key, set()) is None:
            missing.append(key)
    if missing:
        raise HistoryError("identifiers of an earlier core file with neither a shipped place nor"
                           " a shipped successor: " + ", ".join(
                               "%s %s" % (k, gone[k].get("City", "")) for k in missing))
    return {k: out[k] for k in gone}


def check(history, shipped):
    """The problems of a history dictionary against the shipped identifiers:
    every identifier of every released version is shipped or has a shipped
    successor, and every successor is shipped."""
    problems = []
    succ = history["Successors"]
    for key, target in sorted(succ.items()):
        if key in shipped:
            problems.append("%s is shipped and has a successor" % key)
        if target not in shipped:
            problems.append("the successor %s of %s is not shipped" % (target, key))
    for version, digests in sorted(history["Released"].items(), key=lambda kv: int(kv[0])):
        for key in sorted(digests):
            if key not in shipped and key not in succ:
                problems.append("%s of version %s has neither a shipped place nor a successor"
                                % (key, version))
    return problems


def history(versions, succ):
    return {"Successors": succ, "Released": {
        str(v): {i["LocationID"]: digest(i) for i in items} for v, items in versions.items()}}


def read_previous(path):
    """The Successors of the history file at path ({} when there is none)."""
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        data = plistlib.load(f)
    return dict(data.get("Successors", {}))


def dumps(data):
    return plistlib.dumps(data, fmt=plistlib.FMT_XML, sort_keys=True)
