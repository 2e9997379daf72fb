#ifndef ITEMS_TEXTITEM_H
#define ITEMS_TEXTITEM_H

// A ring node that owns a private heap copy of a text. Every text it is given is
// copied, whole or cut to a maximum length; the previous copy is released whenever the
// text is replaced or the item is destroyed. A copy that cannot be allocated is
// reported with ERR_NO_MEMORY, which ends the program unless reports are quiet; the
// item then has no text.

#include <cstddef>
#include <cstdint>

#include "items/item.h"

#ifndef ITEM_TEXT_ACCESSOR
#error "textItem needs the item form with the text accessor (link itemsText)"
#endif

class textItem : public item {
public:
    // Alone in its ring, with a copy of `source` (no text when `source` is null).
    explicit textItem(const char* source);

    // Alone in its ring, with a copy of at most `maxLength` characters of `source`
    // (no text when `source` is null or `maxLength` is zero or less).
    textItem(const char* source, std::int16_t maxLength);

    // Releases the text; the item then leaves its ring.
    ~textItem() override;

    textItem(const textItem&) = delete;
    textItem& operator=(const textItem&) = delete;

    // The item's own copy, or null when it has none. Valid until the text is next
    // replaced or the item is destroyed; the caller must not release it.
    const char* text() const override;

    // Replaces the text with a copy of the whole of `source`, or with none when
    // `source` is null. `source` may be the item's own text or point into it.
    void setText(const char* source);

    // Replaces the text with a copy of at most `maxLength` characters of `source`,
    // or with none when `source` is null or `maxLength` is zero or less.
    void setText(const char* source, std::int16_t maxLength);

private:
    // Makes the first `length` characters of `source` and a terminator the item's
    // text, in one allocation of exactly length + 1 characters, then releases the old
    // text. The copy is made before the release, so `source` may lie in the old text.
    void replaceText(const char* source, std::size_t length);

    void releaseText();

    char* ownedText;
};

#endif
