"""The names a place is shipped under, and the other names users type for it.

A city's name is GeoNames' "name", with these changes, in this order:
  - the English name where English has its own in common use (ENGLISH_NAMES;
    GeoNames' own preferred English names are not in the city table a
    package ships);
  - leftovers of the source dropped: a trailing ", county, province" list,
    "District of ", " Township", " Mines", a Vietnamese "Thành Phố " (city
    of), a Chinese " County", a Japanese
    "-shi"/" Shi" (city);
  - in countries whose own script is not the Latin one (ROMANISED), the
    transliteration marks English does not write (macrons, dots below,
    ayn and hamza signs: Hyderābād -> Hyderabad); names in Latin-script
    languages keep their letters (São Paulo, Zürich, Kraków, Łódź);
  - Romanian and Moldovan names with the comma-below letters (Iași).
Regions get the last two, and REGION_NAMES where GeoNames spells one region
two ways.

OtherNames: the names, besides the shipped one, that users type for the
place: GeoNames' own name where an English one is shipped (München, Göteborg),
and FORMER_NAMES (former names still in everyday use, and local names that
GeoNames does not give as its name). GeoNames' alternate names are not taken
wholesale: they are every language's forms, mostly ones nobody types in an
English list.
"""

import re
import unicodedata

ENGLISH_NAMES = {
    "2886242": "Cologne", "2861650": "Nuremberg", "3173435": "Milan", "2660646": "Geneva",
    "112931": "Tehran", "3703443": "Panama City", "293918": "Petah Tikva",
    "294751": "Holon", "295514": "Bnei Brak", "293703": "Rishon LeZion", "2218970": "Zawiya",
    "2711537": "Gothenburg", "2624652": "Aarhus", "2510911": "Seville", "2803138": "Antwerp",
    "2797656": "Ghent", "2910831": "Hanover", "734077": "Thessaloniki", "255683": "Patras",
    "261745": "Heraklion", "2028462": "Ulaanbaatar",
    "1670029": "New Taipei",  # Banqiao, the seat of New Taipei, which its districts make up
}
# Former names still in everyday use, and local names GeoNames does not give
# as its name: GeoNames id -> names.
FORMER_NAMES = {
    "1275339": ["Bombay"], "1275004": ["Calcutta"], "1264527": ["Madras"],
    "1277333": ["Bangalore"], "1566083": ["Saigon"], "1298824": ["Rangoon"],
    "1816670": ["Peking"], "1809858": ["Canton"], "703448": ["Kiev"],
    "2747373": ["Den Haag", "'s-Gravenhage"], "2028462": ["Ulan Bator"],
    "1259229": ["Poona"], "1270642": ["Gurugram"], "1273294": ["Dilli"],
    "698740": ["Odessa"], "1642911": ["Batavia"], "1850147": ["Edo"],
    "1880252": ["Singapura"], "1668341": ["Taipeh"], "524901": ["Moskva"],
    "2867714": ["München"], "2761369": ["Wien"], "3067696": ["Praha"],
    "756135": ["Warszawa"], "2800866": ["Bruxelles", "Brussel"], "2618425": ["København"],
    "3169070": ["Roma"], "3176959": ["Firenze"], "3165524": ["Torino"], "3172394": ["Napoli"],
    "3176219": ["Genova"], "2267057": ["Lisboa"], "264371": ["Athína"], "683506": ["București"],
    "3173435": ["Milano"], "3164603": ["Venezia"], "792680": ["Beograd"],
    "3530597": ["Ciudad de México"], "1253405": ["Benares"], "1526384": ["Alma-Ata"],
}
# Regions GeoNames spells two ways (Kyiv, "Kiev" for the province and "Kyiv
# City" for the city): "country.admin1" -> name.
REGION_NAMES = {"UA.12": "Kyiv", "UA.13": "Kyiv", "UA.17": "Odesa", "UA.20": "Sevastopol"}
# Countries whose names are romanised from another script.
ROMANISED = set("""AE AF AM BD BH BT BY CN DZ EG ER ET GE GR IL IN IQ IR JO JP KG KH KP KR KW
KZ LA LB LK LY MA MM MN MO MR MV NP OM PK PS QA RU SA SD SY TH TJ TN TW UA YE EH""".split())
COMMA_BELOW = str.maketrans("ŞşŢţ", "ȘșȚț")
SIGNS = "ʻʼʾʿ‘"  # ayn and hamza signs of romanisations
# Names GeoNames writes with words of its source ("Zhu Cheng City").
CLEANED = {"7602670": "Zhucheng"}
LEFTOVERS = [re.compile(p) for p in (r",.*$", r"^District of ", r" Township$", r" Mines$",
                                     r"^Thành Phố ")]  # Vietnamese "city of"
CITY_WORD = re.compile(r"(-shi| Shi)$")
COUNTY_WORD = re.compile(r" County$")


def plain(text):
    """The text without diacritical marks and romanisation signs."""
    text = "".join(ch for ch in unicodedata.normalize("NFKD", text)
                   if not unicodedata.combining(ch) and ch not in SIGNS)
    return unicodedata.normalize("NFC", text)


def spelt(text, cc):
    """The text as English writes the names of that country."""
    if cc in ROMANISED:
        return plain(text)
    if cc in ("RO", "MD"):
        return text.translate(COMMA_BELOW)
    return text


def city_name(c):
    name = ENGLISH_NAMES.get(c["gid"]) or CLEANED.get(c["gid"], c["name"])
    for pattern in LEFTOVERS:
        name = pattern.sub("", name)
    if c["cc"] == "JP":
        name = CITY_WORD.sub("", name)
    if c["cc"] == "CN":
        name = COUNTY_WORD.sub("", name)
    return spelt(name, c["cc"])


def region_name(cc, admin1, name):
    return spelt(REGION_NAMES.get("%s.%s" % (cc, admin1), name), cc)


def fold(text):
    return plain(text).casefold()


def other_names(c, shipped):
    """The OtherNames text of a city shipped under that name: "; " between
    the names, empty when there are none."""
    out, seen = [], {fold(shipped)}
    own = [c["name"]] if c["gid"] in ENGLISH_NAMES else []
    for name in own + FORMER_NAMES.get(c["gid"], []):
        if fold(name) not in seen:
            seen.add(fold(name))
            out.append(name)
    return "; ".join(out)
