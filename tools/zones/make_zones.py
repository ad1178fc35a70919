#!/usr/bin/python3
"""Make the zone file and the zone conversion test table from IANA tzdata.

Needs Debian's python3 (zoneinfo and plistlib from its standard library) and
tzdata; nothing else. Reads (package tzdata):
  /usr/share/zoneinfo/zone.tab      the zones, their country codes and comments
  /usr/share/iso-codes/json/iso_3166-1.json
                                    country names (package iso-codes): the
                                    common name where there is one, else the
                                    name, else tzdata's iso3166.tab name, with
                                    COUNTRY_NAMES for the awkward ones
  /usr/share/zoneinfo/<zone>        each zone's TZif file (explicit transitions)
and asks python3's zoneinfo (which reads the same TZif files, POSIX footer
included) for the offset and abbreviation at any instant.

Writes:
  resources/com.lomarvik.zones.plist   the zone file ("ZoneItems", "ZoneTable")
  tests/places/data/zone_cases.tsv     instants with what tzdata says, and
                                       whether our rule texts can say the same

Kosovo has no zone of its own in tzdata (its places keep Europe/Belgrade's
clock), yet a place's country is its zone's: "Europe/Pristina" is added with
Belgrade's rules and cases, so that Kosovo's places can say "Kosovo".

Rerun from the repository root (apt-get install tzdata iso-codes):  /usr/bin/python3 tools/zones/make_zones.py
It prints a report of the zones and years the rule texts cannot express.
Output is deterministic: rerunning on the same tzdata gives the same bytes.

How the rules are found: the offset and abbreviation history of each zone over
1999-2038 is taken from zoneinfo; a standard offset, a daylight amount and the
two abbreviations are chosen to cover the current years (2025 on) exactly and
as much of the past as possible (the daylight offset must be the higher one,
so zones whose tzdata daylight time is negative, like Europe/Dublin or
Africa/Casablanca, come out with standard and daylight swapped); then each
year's daylight period, in standard local time, is written as a start and an
end rule. Zones whose rule is the same every year keep plain rules; the others
get "TBL" with a zone-table row for every year that differs from "DefaultYear".
Every rule is evaluated here the way the program evaluates it, and the result
compared with zoneinfo at every sampled instant.
"""

import calendar
import datetime as dt
import json
import os
import plistlib
import struct
import sys
import zoneinfo
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generator  # noqa: E402  (tools/generator.py)

ZONEINFO = "/usr/share/zoneinfo"
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_PLIST = os.path.join(ROOT, "resources", "com.lomarvik.zones.plist")
OUT_TSV = os.path.join(ROOT, "tests", "places", "data", "zone_cases.tsv")
OUT_REPORT = os.path.join(ROOT, "tools", "zones", "report.txt")

FIRST_YEAR, LAST_YEAR = 2000, 2037  # years checked and tabled
CURRENT_YEAR = 2025                 # from here on the rules must be right
# The standard local year of an instant near New Year may be the one before
# or after, so the edge years are worked out too.
YEARS = range(FIRST_YEAR - 1, LAST_YEAR + 2)
SCAN_FROM = calendar.timegm((FIRST_YEAR - 2, 12, 1, 0, 0, 0))
SCAN_TO = calendar.timegm((LAST_YEAR + 2, 3, 1, 0, 0, 0))
CASES_FROM = calendar.timegm((FIRST_YEAR, 1, 1, 0, 0, 0))
CASES_TO = calendar.timegm((LAST_YEAR + 1, 1, 1, 0, 0, 0))
# Spread instants: an odd step so that times of day and weekdays vary.
SPREAD_STEP = 21 * 86400 + 7 * 3600 + 13 * 60 + 11

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN",
          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
WEEKDAYS = ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"]
ORDINALS = ["1ST", "2ND", "3RD", "4TH", "LST"]

EARTH = {
    "ZoneID": "ZZ/Earth", "Country": "Earth", "Description": "Earth (GMT)",
    "Offset": "+00:00", "StandardAbbr": "GMT", "DaylightAbbr": "GMT",
    "Delta": "", "StartRule": "", "EndRule": "",
}
EARTH_ORACLE = "Etc/GMT"

ISO_CODES = "/usr/share/iso-codes/json/iso_3166-1.json"
# Names people use where the standard's own reads like a catalogue entry.
COUNTRY_NAMES = {
    "US": "USA", "RU": "Russia", "CD": "DR Congo", "CG": "Republic of the Congo",
    "TR": "Turkey", "BN": "Brunei", "FM": "Micronesia", "PS": "Palestine",
    "VA": "Vatican City", "VG": "British Virgin Islands", "VI": "US Virgin Islands",
    "FK": "Falkland Islands", "MF": "Saint Martin", "SX": "Sint Maarten",
    "SH": "Saint Helena", "UM": "US Minor Outlying Islands", "BQ": "Caribbean Netherlands",
    "CV": "Cape Verde", "XK": "Kosovo",
}
# Zones that tzdata lacks: (zone, country code, the tzdata zone whose clock it keeps).
EXTRA_ZONES = [("Europe/Pristina", "XK", "Europe/Belgrade")]


# ---------------------------------------------------------------- rule texts
# A local date is held as seconds whose GMT calendar fields are the wall time.

def int_value(text):
    """Leading blanks, optional sign, digits; 0 when there are none."""
    s = text.lstrip(" ")
    sign = 1
    if s[:1] in "+-" and s:
        sign = -1 if s[0] == "-" else 1
        s = s[1:]
    digits = ""
    for ch in s:
        if not ch.isdigit():
            break
        digits += ch
    return sign * int(digits) if digits else 0


def first_listed(text, tokens):
    for i, tok in enumerate(tokens):
        if tok in text:
            return i + 1
    return 0


def offset_seconds(text):
    hours = int_value(text[1:])
    colon = text.find(":")
    minutes = int_value(text[colon + 1:colon + 3])
    sec = hours * 3600 + minutes * 60
    return sec if "+" in text else -sec


def delta_seconds(text):
    colon = text.find(":")
    if colon < 0:
        return None
    hours = int_value(text[colon - 1:colon]) if colon >= 1 else 0
    minutes = int_value(text[colon + 1:colon + 3])
    return hours * 3600 + minutes * 60


def evaluate_rule(text, year):
    """The rule's moment in the given year, composed leniently."""
    month = first_listed(text, MONTHS)
    colon = text.find(":")
    hour = int_value(text[max(colon - 2, 0):colon])
    minute = int_value(text[colon + 1:colon + 3])
    first = dt.datetime(year, month, 1)
    if "ABS" in text:
        pos = next(i for i, ch in enumerate(text) if ch.isdigit())
        day = int_value(text[pos:pos + 2])
        moment = first + dt.timedelta(days=day - 1)
    else:
        ordinal = first_listed(text, ORDINALS)
        weekday = first_listed(text, WEEKDAYS)       # 1 = Sunday
        py_weekday = (weekday + 5) % 7               # Monday = 0
        shift = (py_weekday - first.weekday()) % 7
        moment = first + dt.timedelta(days=shift + 7 * (ordinal - 1))
    moment += dt.timedelta(hours=hour, minutes=minute)
    secs = calendar.timegm(moment.timetuple())
    if moment.month != month:
        secs -= 7 * 86400
    if "PD" in text:
        secs -= 86400
    return secs


def year_of(local):
    return dt.datetime.fromtimestamp(local, dt.timezone.utc).year


class Rules:
    """A zone item with its zone-table rows, evaluated like the program does."""

    def __init__(self, item, table):
        self.offset = offset_seconds(item["Offset"])
        self.delta = delta_seconds(item["Delta"])
        self.item = item
        self.table = table or {}

    def rule_text(self, key, local):
        text = self.item[key]
        if "TBL" not in text:
            return text
        row = self.table.get(str(year_of(local)), self.table.get("DefaultYear"))
        return row[key]

    def in_daylight(self, standard_local):
        if self.delta is None:
            return False
        year = year_of(standard_local)
        start = evaluate_rule(self.rule_text("StartRule", standard_local), year)
        end = evaluate_rule(self.rule_text("EndRule", standard_local), year) - self.delta
        if start < end:
            return start <= standard_local < end
        if start > end:
            return standard_local >= start or standard_local < end
        return False

    def at(self, gmt):
        """(offset seconds, abbreviation) at a GMT instant."""
        s = gmt + self.offset
        if self.in_daylight(s):
            return self.offset + self.delta, self.item["DaylightAbbr"]
        return self.offset, self.item["StandardAbbr"]


def hm(local):
    t = dt.datetime.fromtimestamp(local, dt.timezone.utc)
    return t, "%02d:%02d" % (t.hour, t.minute)


def texts_for(local, year):
    """Rule texts that evaluate to this local moment in this year."""
    t, clock = hm(local)
    if t.second or t.year != year:
        return []
    if (t.month, t.day) == (1, 1):           # the year's edge reads best as a date
        return ["ABS 01 JAN %s" % clock]
    out = []
    for day_shift, suffix in ((0, ""), (1, " PD")):
        d = t + dt.timedelta(days=day_shift)
        if d.year != year:
            continue
        wd = WEEKDAYS[(d.weekday() + 1) % 7]
        mon = MONTHS[d.month - 1]
        n = (d.day - 1) // 7 + 1
        mlen = calendar.monthrange(d.year, d.month)[1]
        ords = []
        if d.day + 7 > mlen:
            ords.append("LST")
        if n <= 4:
            ords.append(ORDINALS[n - 1])
        for o in ords:
            out.append("REL %s %s %s %s%s" % (o, wd, mon, clock, suffix))
    out.append("ABS %02d %s %s" % (t.day, MONTHS[t.month - 1], clock))
    return [x for x in out if evaluate_rule(x, year) == local]


def text_rank(text):
    """Prefer weekday rules without PD, then PD, then day-of-month rules."""
    return (text.startswith("ABS"), "PD" in text, "LST" not in text, text)


def self_check():
    """The evaluator above against hand-worked dates, before it judges any zone."""
    def local(y, mo, d, h=0, mi=0):
        return calendar.timegm((y, mo, d, h, mi, 0))
    for text, year, want in [
            ("REL LST SUN MAR 01:00", 2023, local(2023, 3, 26, 1)),
            ("REL LST SUN MAR 01:00", 2024, local(2024, 3, 31, 1)),
            ("REL LST SUN MAR 01:00", 2025, local(2025, 3, 30, 1)),
            ("ABS 31 APR 02:00", 2024, local(2024, 4, 24, 2)),
            ("REL 1ST SUN APR 00:00 PD", 2024, local(2024, 4, 6)),
            ("ABS 01 MAR 00:00 PD", 2024, local(2024, 2, 29)),
            ("REL 2ND SUN MAR 02:00", 2024, local(2024, 3, 10, 2)),
            ("REL 1ST SUN NOV 02:00", 2024, local(2024, 11, 3, 2)),
            ("REL SAT SUN 1ST MAR 2:00", 2024, local(2024, 3, 3, 2))]:
        got = evaluate_rule(text, year)
        assert got == want, (text, year, got, want)
    north = Rules({"Offset": "-05:00", "Delta": "+1:00", "StandardAbbr": "EST",
                   "DaylightAbbr": "EDT", "StartRule": "REL 2ND SUN MAR 02:00",
                   "EndRule": "REL 1ST SUN NOV 02:00"}, None)
    south = Rules({"Offset": "+10:00", "Delta": "+1:00", "StandardAbbr": "AEST",
                   "DaylightAbbr": "AEDT", "StartRule": "REL 1ST SUN OCT 02:00",
                   "EndRule": "REL 1ST SUN APR 03:00"}, None)
    for rules, gmt, wall in [
            (north, local(2024, 7, 1, 12), local(2024, 7, 1, 8)),
            (north, local(2024, 1, 15, 12), local(2024, 1, 15, 7)),
            (north, local(2024, 3, 10, 7), local(2024, 3, 10, 3)),
            (north, local(2024, 3, 10, 6, 59), local(2024, 3, 10, 1, 59)),
            (north, local(2024, 11, 3, 5, 59), local(2024, 11, 3, 1, 59)),
            (north, local(2024, 11, 3, 6), local(2024, 11, 3, 1)),
            (south, local(2024, 1, 15), local(2024, 1, 15, 11)),
            (south, local(2024, 4, 6, 15, 59), local(2024, 4, 7, 2, 59)),
            (south, local(2024, 4, 6, 16), local(2024, 4, 7, 2)),
            (south, local(2024, 10, 5, 15, 59), local(2024, 10, 6, 1, 59)),
            (south, local(2024, 10, 5, 16), local(2024, 10, 6, 3)),
            (south, local(2024, 7, 1), local(2024, 7, 1, 10))]:
        assert gmt + rules.at(gmt)[0] == wall, (rules.item, gmt)


# ---------------------------------------------------------------- tzdata

def read_tab(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            rows.append(line.rstrip("\n").split("\t"))
    return rows


def tzif_transitions(path):
    """Explicit transition times of a TZif file (64-bit block when present)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"TZif":
        return []
    counts = struct.unpack(">6l", data[20:44])
    isut, isstd, leap, timecnt, typecnt, charcnt = counts
    if data[4:5] == b"\0":
        return list(struct.unpack(">%dl" % timecnt, data[44:44 + 4 * timecnt]))
    skip = 44 + timecnt * 5 + typecnt * 6 + charcnt + leap * 8 + isstd + isut
    counts = struct.unpack(">6l", data[skip + 20:skip + 44])
    timecnt = counts[3]
    base = skip + 44
    return list(struct.unpack(">%dq" % timecnt, data[base:base + 8 * timecnt]))


def state_at(tz, t):
    d = dt.datetime.fromtimestamp(t, tz)
    return int(d.utcoffset().total_seconds()), d.tzname()


def history(name, tz):
    """Periods [(start, offset, abbr)] covering SCAN_FROM..SCAN_TO."""
    points = set()
    prev_t, prev_s = SCAN_FROM, state_at(tz, SCAN_FROM)
    t = SCAN_FROM
    while t < SCAN_TO:
        t = min(t + 86400, SCAN_TO)
        s = state_at(tz, t)
        if s != prev_s:
            lo, hi = prev_t, t          # state(lo) != state(hi)
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if state_at(tz, mid) == prev_s:
                    lo = mid
                else:
                    hi = mid
            points.add(hi)
        prev_t, prev_s = t, s
    path = os.path.join(ZONEINFO, name)
    points.update(x for x in tzif_transitions(path) if SCAN_FROM < x < SCAN_TO)
    periods = [(SCAN_FROM,) + state_at(tz, SCAN_FROM)]
    for p in sorted(points):
        s = state_at(tz, p)
        if s != periods[-1][1:] and state_at(tz, p - 1) != s:
            periods.append((p,) + s)
    return periods


def coverage(periods, lo, hi):
    """Seconds spent in each (offset, abbr) within [lo, hi)."""
    out = Counter()
    ends = [p[0] for p in periods[1:]] + [SCAN_TO]
    for (start, off, abbr), end in zip(periods, ends):
        a, b = max(start, lo), min(end, hi)
        if b > a:
            out[(off, abbr)] += b - a
    return out


def choose_regime(periods):
    """Standard and daylight (offset, abbr) in force now, right for the
    current years; a zone without daylight saving now may still get a daylight
    state from its past, so those years come out right too. The standard
    offset is always today's: a zone never shows a past offset as its own."""
    cur_lo = calendar.timegm((CURRENT_YEAR, 1, 1, 0, 0, 0))
    now = coverage(periods, cur_lo, CASES_TO)
    ever = coverage(periods, CASES_FROM, CASES_TO)
    low = min(k[0] for k in now)
    best = None
    for std in sorted(k for k in now if k[0] == low):
        higher_now = [d for d in now if d[0] > std[0]]
        pool = higher_now or [d for d in ever if d[0] > std[0]]
        for dst in [None] + sorted(d for d in pool if d[0] - std[0] <= 3 * 3600):
            keep = {std} if dst is None else {std, dst}
            score = (sum(v for k, v in now.items() if k in keep),
                     sum(v for k, v in ever.items() if k in keep),
                     dst is None)
            if best is None or score > best[0]:
                best = (score, std, dst)
    return best[1], best[2]


# ---------------------------------------------------------------- yearly windows

def year_span(year, offset):
    lo = calendar.timegm((year, 1, 1, 0, 0, 0))
    hi = calendar.timegm((year + 1, 1, 1, 0, 0, 0))
    return lo, hi  # in standard local time


def segments(periods, year, std, dst):
    """Standard-local segments of the year: (lo, hi, kind, offset, abbr).

    kind: "std", "dst" (what the rules must say), or "x" (neither)."""
    lo, hi = year_span(year, std[0])
    ends = [p[0] for p in periods[1:]] + [SCAN_TO]
    out = []
    for (start, off, abbr), end in zip(periods, ends):
        a, b = max(start + std[0], lo), min(end + std[0], hi)
        if b <= a:
            continue
        if (off, abbr) == std:
            kind = "std"
        elif dst is not None and (off, abbr) == dst:
            kind = "dst"
        else:
            kind = "x"
        out.append((a, b, kind, off, abbr))
    return out


def daylight_set(start, end, lo, hi):
    """Daylight intervals within [lo, hi) for standard-time start and end."""
    if start < end:
        iv = [(max(start, lo), min(end, hi))]
    elif start > end:
        iv = [(lo, min(end, hi)), (max(start, lo), hi)]
    else:
        iv = []
    iv = [(a, b) for a, b in iv if b > a]
    merged = []
    for a, b in sorted(iv):
        if merged and a <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(b, merged[-1][1]))
        else:
            merged.append((a, b))
    return merged


def score_set(dset, segs, std, dst):
    """(exact seconds agreeing, loose seconds agreeing) for a daylight set."""
    hard = soft = 0
    for a, b, kind, off, abbr in segs:
        inside = sum(max(0, min(b, y) - max(a, x)) for x, y in dset)
        outside = (b - a) - inside
        if kind == "dst":
            hard += inside
        elif kind == "std":
            hard += outside
        else:
            soft += inside if dst is not None and off == dst[0] else 0
            soft += outside if off == std[0] else 0
    return hard, soft


def best_window(segs, year, std, dst, delta):
    """The daylight set of this year (as (start, end) standard-local moments)."""
    lo, hi = year_span(year, std[0])
    bounds = sorted({lo} | {s[0] for s in segs} | {s[1] for s in segs if s[1] < hi})
    need = sum(b - a for a, b, k, _, _ in segs if k != "x")
    cands = [(lo, lo)]                       # never
    cands.append((lo, lo - delta))           # always
    for a in bounds:
        for b in bounds:
            if a != b:
                cands.append((a, b))         # north when a < b, south when a > b
    best = None
    for start, end in cands:
        dset = daylight_set(start, end, lo, hi)
        hard, soft = score_set(dset, segs, std, dst)
        key = (hard, soft, start == end, -start, -end)
        if best is None or key > best[0]:
            best = (key, start, end, dset)
    (hard, _, _, _, _), start, end, dset = best
    return start, end, dset, hard == need


def pair_texts(start, end, delta, year):
    lo, _ = year_span(year, 0)
    if start == end:                         # never: end - delta == start
        return [("ABS 01 JAN 00:00", t) for t in texts_for(lo + delta, year)]
    if end < lo:                             # always
        return [("ABS 01 JAN 00:00", "ABS 01 JAN 00:00")]
    starts = texts_for(start, year)
    ends = texts_for(end + delta, year)
    return [(s, e) for s in starts for e in ends]


def gives(pair, year, delta, dset, lo, hi):
    s = evaluate_rule(pair[0], year)
    e = evaluate_rule(pair[1], year) - delta
    return daylight_set(s, e, lo, hi) == dset


# ---------------------------------------------------------------- per zone

def describe(zone_id, comment):
    city = zone_id.rsplit("/", 1)[-1].replace("_", " ")
    return "%s - %s" % (city, comment) if comment and comment != city else city


def fmt_offset(sec):
    sign = "+" if sec >= 0 else "-"
    sec = abs(sec)
    return "%s%02d:%02d" % (sign, sec // 3600, sec % 3600 // 60)


def fmt_delta(sec):
    return "+%d:%02d" % (sec // 3600, sec % 3600 // 60)


def fmt_state(st):
    return "%s %s" % (fmt_offset(st[0]), st[1])


def build_zone(zone_id, oracle, country, comment, tz):
    periods = history(oracle, tz)
    std, dst = choose_regime(periods)
    item = {
        "ZoneID": zone_id, "Country": country,
        "Description": describe(zone_id, comment),
        "Offset": fmt_offset(std[0]), "StandardAbbr": std[1],
        "DaylightAbbr": dst[1] if dst else std[1],
        "Delta": fmt_delta(dst[0] - std[0]) if dst else "",
        "StartRule": "", "EndRule": "",
    }
    notes = {}                               # year -> reason
    if dst is None:
        for year in YEARS:
            segs = segments(periods, year, std, dst)
            xs = sorted({(s[3], s[4]) for s in segs if s[2] == "x"})
            if xs:
                notes[year] = "not %s: %s" % (fmt_state(std), ", ".join(map(fmt_state, xs)))
        return item, None, notes, periods, std

    delta = dst[0] - std[0]
    years = {}
    for year in YEARS:
        lo, hi = year_span(year, std[0])
        segs = segments(periods, year, std, dst)
        start, end, dset, exact = best_window(segs, year, std, dst, delta)
        pairs = pair_texts(start, end, delta, year)
        if not pairs:
            exact = False
        years[year] = (lo, hi, dset, pairs, exact)
        xs = sorted({(s[3], s[4]) for s in segs if s[2] == "x"})
        reason = []
        if xs:
            reason.append("neither %s nor %s: %s" % (
                fmt_state(std), fmt_state(dst), ", ".join(map(fmt_state, xs))))
        if not exact and not xs:
            if not pairs:
                reason.append("a transition falls where no rule text can reach")
            else:
                reason.append("more than one daylight period in the year")
        if reason:
            notes[year] = "; ".join(reason)

    # The default pair: right in the last years first, then in as many as can be.
    candidates = sorted({pair for (_, _, _, pairs, _) in years.values() for pair in pairs})
    best = None
    for pair in candidates:
        ok = {y for y, (lo, hi, dset, _, _) in years.items()
              if gives(pair, y, delta, dset, lo, hi)}
        key = (-(LAST_YEAR + 1 in ok), -sum(1 for y in ok if y >= CURRENT_YEAR), -len(ok),
               text_rank(pair[0]), text_rank(pair[1]))
        if best is None or key < best[0]:
            best = (key, pair, ok)
    _, default, ok_years = best
    if len(ok_years) == len(years):
        item["StartRule"], item["EndRule"] = default
        return item, None, notes, periods, std

    item["StartRule"] = item["EndRule"] = "TBL"
    table = {"DefaultYear": {"StartRule": default[0], "EndRule": default[1]}}
    for year, (lo, hi, dset, pairs, exact) in years.items():
        if year in ok_years or not pairs:
            continue
        pair = min(pairs, key=lambda p: (text_rank(p[0]), text_rank(p[1])))
        table[str(year)] = {"StartRule": pair[0], "EndRule": pair[1]}
    return item, table, notes, periods, std


# ---------------------------------------------------------------- cases

def case_instants(periods):
    out = set(range(CASES_FROM + 3 * 3600 + 17 * 60 + 5, CASES_TO, SPREAD_STEP))
    for start, _, _ in periods[1:]:
        if CASES_FROM <= start < CASES_TO:
            out.add(start - 1)
            out.add(start)
    return sorted(out)


def main():
    generator.start(__doc__, files=[(os.path.join(ZONEINFO, "zone.tab"), "tzdata"),
                                    (ISO_CODES, "iso-codes")])
    self_check()
    countries = country_names()
    zones = read_tab(os.path.join(ZONEINFO, "zone.tab"))
    items, table, report, rows = {}, {}, [], []
    agree = total = expressible = 0

    entries = [(r[2], r[2], countries[r[0]], r[3] if len(r) > 3 else "") for r in zones]
    entries += [(z, oracle, countries[cc], "") for z, cc, oracle in EXTRA_ZONES]
    entries.sort()
    entries.append(("ZZ/Earth", EARTH_ORACLE, None, None))
    for zone_id, oracle, country, comment in entries:
        tz = zoneinfo.ZoneInfo(oracle)
        if zone_id == "ZZ/Earth":
            item, zt, notes = dict(EARTH), None, {}
            periods = history(EARTH_ORACLE, tz)
            std = (0, "GMT")
        else:
            item, zt, notes, periods, std = build_zone(zone_id, oracle, country, comment, tz)
        items[zone_id] = item
        if zt:
            table[zone_id] = zt
        rules = Rules(item, zt)
        for year, why in sorted(notes.items()):
            report.append((zone_id, year, why))
        bad_years = set(notes)
        for g in case_instants(periods):
            want = state_at(tz, g)
            got = rules.at(g)
            year = year_of(g + std[0])
            ok = got == want
            expr = year not in bad_years
            if expr and not ok:
                # an exactly expressible year must come out right everywhere
                raise SystemExit("mismatch %s at %d: want %s got %s" % (zone_id, g, want, got))
            total += 1
            agree += ok
            expressible += expr
            rows.append("%s\t%d\t%d\t%s\t%d\n" % (zone_id, g, want[0], want[1], int(expr)))

    os.makedirs(os.path.dirname(OUT_PLIST), exist_ok=True)
    os.makedirs(os.path.dirname(OUT_TSV), exist_ok=True)
    with open(OUT_PLIST, "wb") as f:
        plistlib.dump({"ZoneItems": items, "ZoneTable": table}, f,
                      fmt=plistlib.FMT_XML, sort_keys=True)
    with open(OUT_TSV, "w", encoding="utf-8", newline="\n") as f:
        f.write("zone\tunix_gmt\toffset_seconds\tabbreviation\texpressible\n")
        f.writelines(rows)

    with_dst = sum(1 for z in items.values() if ":" in z["Delta"])
    lines = ["tzdata %s" % tzdata_version(),
             "zones: %d (with a daylight amount: %d, with TBL rules: %d, zone-table rows: %d)"
             % (len(items), with_dst, len(table), sum(len(t) for t in table.values())),
             "cases: %d rows, %d agree with the rules, %d marked expressible (all of which agree)"
             % (total, agree, expressible),
             "zone-years the rule texts cannot express (%d), by standard local year:" % len(report)]
    lines += ["  %s %s: %s" % (z, span, why) for z, span, why in group_years(report)]
    lines.append("rules chosen for the current years (%d on) that cannot be exact:" % CURRENT_YEAR)
    for zone_id, year, why in report:
        if CURRENT_YEAR <= year <= LAST_YEAR:
            rows = table.get(zone_id, {})
            row = rows.get(str(year), rows.get("DefaultYear", items[zone_id]))
            lines.append("  %s %d: start %s, end %s (tzdata: %s)" % (
                zone_id, year, row["StartRule"], row["EndRule"],
                ", ".join(changes_in(zone_id, year))))
    text = "\n".join(lines) + "\n"
    with open(OUT_REPORT, "w", encoding="utf-8") as f:
        f.write(text)
    sys.stdout.write(text)


def country_names():
    """Country code -> the name people use."""
    names = {r[0]: r[1] for r in read_tab(os.path.join(ZONEINFO, "iso3166.tab"))}
    with open(ISO_CODES, encoding="utf-8") as f:
        for entry in json.load(f)["3166-1"]:
            names[entry["alpha_2"]] = entry.get("common_name", entry["name"])
    names.update(COUNTRY_NAMES)
    return names


def changes_in(zone_id, year):
    oracle = next((o for z, _, o in EXTRA_ZONES if z == zone_id), zone_id)
    tz = zoneinfo.ZoneInfo(oracle)
    out = []
    for start, off, abbr in history(oracle, tz)[1:]:
        t = dt.datetime.fromtimestamp(start, dt.timezone.utc)
        if t.year == year:
            out.append("%s UTC to %s %s" % (t.strftime("%d %b %H:%M"), fmt_offset(off), abbr))
    return out


def tzdata_version():
    with open(os.path.join(ZONEINFO, "tzdata.zi"), encoding="utf-8") as f:
        return f.readline().split()[-1]


def group_years(report):
    """Runs of consecutive years with the same reason, as "1999-2010"."""
    out = []
    for zone_id, year, why in report:
        if out and out[-1][0] == zone_id and out[-1][2] == why and out[-1][1][1] == year - 1:
            out[-1][1][1] = year
        else:
            out.append([zone_id, [year, year], why])
    return [(z, "%d" % a if a == b else "%d-%d" % (a, b), w) for z, (a, b), w in out]


if __name__ == "__main__":
    main()
