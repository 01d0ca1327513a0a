/* The names of the program's types (typeinfo names, one section each) in a block of their own
   after the read-only data. Type comparisons read the names of the classes they compare; the
   names of template instances (thousands: the reflection's member callables and their shared
   holders) are hardly ever read. Among the other read-only data each object file's names would
   sit beside its tables, and the few read make every page around them resident: here the names
   of classes come first, those of templates after. */
SECTIONS {
  .rodata.typenames : {
    *(.rodata._ZTS[0-9]*)
    *(.rodata._ZTSN[0-9]*)
    *(.rodata._ZTS*)
  }
}
INSERT AFTER .rodata;
