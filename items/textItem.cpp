// textItem: a ring node with its own heap copy of a text, made whole or cut to a
// maximum length in one allocation sized to the copy, replaced and released by setText
// and released on destruction; a copy that cannot be made is reported as out of memory.

#include "items/textItem.h"

#include <cstring>

#include "items/allocation.h"
#include "items/errorReport.h"

textItem::textItem(const char* source) : ownedText(nullptr) { setText(source); }

textItem::textItem(const char* source, std::int16_t maxLength) : ownedText(nullptr) {
    setText(source, maxLength);
}

textItem::~textItem() { releaseText(); }

const char* textItem::text() const { return ownedText; }

void textItem::setText(const char* source) {
    if (source == nullptr) {
        releaseText();
        return;
    }
    replaceText(source, std::strlen(source));
}

void textItem::setText(const char* source, std::int16_t maxLength) {
    if (source == nullptr || maxLength <= 0) {
        releaseText();
        return;
    }
    // Looks no further than maxLength characters: a shorter text ends at its
    // terminator, a longer one is cut.
    std::size_t limit = static_cast<std::size_t>(maxLength);
    std::size_t length = 0;
    while (length < limit && source[length] != '\0') {
        ++length;
    }
    replaceText(source, length);
}

void textItem::replaceText(const char* source, std::size_t length) {
    char* copy = new (noThrow) char[length + 1];
    if (copy == nullptr) {
        releaseText();
        reportError(ERR_NO_MEMORY, nullptr);
        return;  // only when reports are quiet: the item has no text
    }
    std::memcpy(copy, source, length);
    copy[length] = '\0';
    releaseText();
    ownedText = copy;
}

void textItem::releaseText() {
    delete[] ownedText;
    ownedText = nullptr;
}
