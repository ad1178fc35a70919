"""Which city each identifier of a released core file names today.

Stored clocks and lists name places by identifier, and an identifier the core
file no longer holds falls back to the default place. The places of
the core files released so far (released/<version>.tsv, history.py) come
with the name and coordinates they had. Each finds its city in the current GeoNames snapshot:
  - its own GeoNames entry (FIXED_IDS: the entry of New York City, London,
    Tokyo), under whatever name GeoNames gives it now (Tiraspol, Mersin);
  - else the nearest city within RENUMBERED_KM that bears its name: GeoNames
    dropped or renumbered it (Sendai, Tampico, Kyzyl-Orda), or gave its id to
    a quarter of the city (Funabashi);
  - else the entry SUCCESSORS names: GeoNames moved the city far from where
    the released file put it, or renamed it.
An entry GeoNames codes as a section of a populated place (PPLX) is a part of
a city, except the TOWNS; a city that is the same place as a larger one that
stays is that one; a part of a larger one (city_parts.py) is no city. The
cities found are shipped, each under a released identifier: a city whose own
identifier was released keeps it; of several released identifiers for one
city, the one with the city's own name stays, then the one whose GeoNames
entry is the larger (an entry GeoNames dropped counts as empty). Every other
released identifier is gone, and printed with the reason.
"""

from city_parts import PART, fold

# A renumbered city's new entry lies this close to the old one (Shiyan's moved
# 9 km); a place of the same name farther off is another place (the village
# of Waitakere, 12 km from the former Waitakere City).
RENUMBERED_KM = 10.0

# Released places far from their city's GeoNames entry, or renamed: released
# id -> the city's GeoNames id.
SUCCESSORS = {
    "1915223": "6986104",  # Zhongshan, Guangdong: the released entry lay 300 km west of it
    "1277066": "1277065",  # Barasat, West Bengal: the released entry lay 55 km south of it
    "1518543": "1518542",  # Taldyqorghan, now written Taldykorgan: 36 km off
    "7303944": "8063361",  # Melekeok, Palau's capital, now named Ngerulmud (the same point)
    "8533874": "3577430",  # Tortola, the island of the capital Road Town
}
# Towns of their own that GeoNames codes as sections of a populated place.
TOWNS = {"1180436", "1254745"}  # Daska, Pakistan; Teni (Theni), India
SECTIONS = {"PPLX": "a section of a city", "PPLH": "a historical place",
            "PPLQ": "an abandoned place", "PPLW": "a destroyed place"}


def bears(entry, name):
    return fold(name) in {fold(n) for n in entry["all_names"] if n}


class ReleasedIds:
    def __init__(self, released, entries, near, fixed, latest=()):
        """entries: {gid: GeoNames entry} of every city of the snapshot;
        near(lat, lon, km): [(distance, gid)] of its entries within km;
        fixed: {gid: id} of the cities with identifiers of their own;
        latest: the identifiers of the last release, those of its last
        commit first."""
        self.latest = {k: n for n, k in enumerate(latest)}
        self.entries, self.near, self.fixed = entries, near, fixed
        self.names = {key: name for key, name, _, _ in released}
        self.found, self.gone = {}, {}
        own = {key: gid for gid, key in fixed.items()}
        for key, name, lat, lon in released:
            gid = self.city_of(own.get(key, key), key, name, lat, lon)
            if gid is None:
                self.gone[key] = "GeoNames no longer lists it"
            elif not self._is_city(gid):
                self.gone[key] = "%s in GeoNames" % SECTIONS[entries[gid]["fcode"]]
            else:
                self.found[key] = gid

    def _is_city(self, gid):
        return self.entries[gid]["fcode"] not in SECTIONS or gid in TOWNS

    def city_of(self, gid, key, name, lat, lon):
        """The gid of the released place's city: its own entry, a city bearing
        its name nearby, or its successor; else its own entry when that is a
        section of a city, else None."""
        if gid in self.entries and self._is_city(gid):
            return gid
        named = sorted((d, g) for d, g in self.near(lat, lon, RENUMBERED_KM)
                       if g != gid and self._is_city(g) and bears(self.entries[g], name))
        if named:
            return named[0][1]
        return SUCCESSORS.get(key, gid if gid in self.entries else None)

    def cities(self):
        """The GeoNames ids of the released places' cities."""
        return set(self.found.values())

    def settle(self, parts):
        """Follows city_parts.left_out's answer: a city that is the same place
        as a larger one becomes that one, a part of a city is gone. Returns
        the cities that must be shipped."""
        for key, gid in sorted(self.found.items()):
            if gid not in parts:
                continue
            kind, larger, why = parts[gid]
            if kind == PART:
                self.gone[key] = why
                del self.found[key]
            else:
                self.found[key] = larger
        return self.cities()

    def assign(self, shipped):
        """{gid: released id} for the shipped cities (gids) that take one."""
        claims = {}
        for key, gid in sorted(self.found.items()):
            if gid in shipped:
                claims.setdefault(gid, []).append(key)
            else:
                self.gone[key] = "its zone is not in the zone file"
        out = {}
        for gid, keys in sorted(claims.items()):
            own = self.fixed.get(gid, gid)
            latest = [k for k in keys if k in self.latest]
            if latest:  # the identifier the last release shipped the city under stays,
                # of two the one named as the city is
                keep = max(latest, key=lambda k: (self._rank(k, gid)[0], -self.latest[k]))
            else:
                keep = own if own in keys else max(keys, key=lambda k: self._rank(k, gid))
            out[gid] = keep
            for key in keys:
                if key != keep:
                    self.gone[key] = "the same city as %s, whose id %s stays" % (
                        self.entries[gid]["name"], keep)
        return out

    def _rank(self, key, gid):
        """Of several released places of one city, the one named as the city
        is (not by one of its other names), then the larger entry."""
        city = self.entries[gid]
        as_named = fold(self.names[key]) in {fold(city["name"]), fold(city["all_names"][1])}
        entry = self.entries.get(key)
        size = entry["pop"] if entry and bears(entry, self.names[key]) else -1
        return as_named, size, key

    def report(self):
        """The lines that list the gone identifiers with their reasons."""
        return ["  %s %s: %s" % (key, self.names[key], why)
                for key, why in sorted(self.gone.items(), key=lambda kv: int(kv[0]))]
