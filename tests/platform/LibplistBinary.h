#pragma once

#include "CNumericLocale.h"

#include <QByteArray>

#include <plist/plist.h>

#include <cstdlib>

// The binary form of an XML property list as libplist writes it: a writer of the binary form that
// is not ours, for the reader's tests. Empty when libplist cannot read the XML.
inline QByteArray libplistBinary(const QByteArray& xml) {
    const qv::CNumericLocale numbers;
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    if (!node) return {};
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(node, &bin, &len);
    QByteArray out(bin, qsizetype(len));
    free(bin);
    plist_free(node);
    return out;
}
