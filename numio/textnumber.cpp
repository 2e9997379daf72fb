// Text-to-number conversion: textToDouble and textToLong.
