"""How the place generator spells names: English where English has its own,
romanised names without marks, Latin-script names with their letters."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "places"))

import place_names  # noqa: E402


def city(name, cc, gid="1"):
    return {"gid": gid, "name": name, "cc": cc}


class CityNames(unittest.TestCase):
    def test_spellings(self):
        cases = [
            (city("Hyderābād", "IN"), "Hyderabad"),
            (city("Al Aḩmadī", "KW"), "Al Ahmadi"),
            (city("‘Amrān", "YE"), "Amran"),
            (city("Tōkyō", "JP"), "Tokyo"),
            (city("Sendai-shi", "JP"), "Sendai"),
            (city("São Paulo", "BR"), "São Paulo"),
            (city("Łódź", "PL"), "Łódź"),
            (city("Cẩm Phả Mines", "VN"), "Cẩm Phả"),
            (city("Thành Phố Bà Rịa", "VN"), "Bà Rịa"),
            (city("Iaşi", "RO"), "Iași"),
            (city("Piteşti", "RO"), "Pitești"),
            (city("Mianzhu, Deyang, Sichuan", "CN"), "Mianzhu"),
            (city("Longling County", "CN"), "Longling"),
            (city("District of Taher", "DZ"), "Taher"),
            (city("Kyain Seikgyi Township", "MM"), "Kyain Seikgyi"),
            (city("Göteborg", "SE", "2711537"), "Gothenburg"),
            (city("Zhu Cheng City", "CN", "7602670"), "Zhucheng"),
        ]
        for c, expected in cases:
            self.assertEqual(place_names.city_name(c), expected, c["name"])

    def test_regions(self):
        self.assertEqual(place_names.region_name("UA", "12", "Kyiv City"), "Kyiv")
        self.assertEqual(place_names.region_name("UA", "13", "Kiev"), "Kyiv")
        self.assertEqual(place_names.region_name("RO", "23", "Iaşi"), "Iași")
        self.assertEqual(place_names.region_name("IN", "40", "Telangāna"), "Telangana")


class OtherNames(unittest.TestCase):
    def test_local_and_former_names_beside_the_shipped_one(self):
        self.assertEqual(place_names.other_names(city("Göteborg", "SE", "2711537"), "Gothenburg"),
                         "Göteborg")
        self.assertEqual(place_names.other_names(city("Mumbai", "IN", "1275339"), "Mumbai"),
                         "Bombay")
        self.assertEqual(place_names.other_names(city("Kyiv", "UA", "703448"), "Kyiv"), "Kiev")

    def test_no_other_name_for_a_cleaned_or_unmarked_name(self):
        self.assertEqual(place_names.other_names(city("Hyderābād", "IN"), "Hyderabad"), "")
        self.assertEqual(place_names.other_names(city("Zhu Cheng City", "CN", "7602670"),
                                                 "Zhucheng"), "")


if __name__ == "__main__":
    unittest.main()
