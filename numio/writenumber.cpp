// Number output: writeDouble, writeLong and their pure formatting functions.
