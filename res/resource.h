// Resource identifiers of the Windows resource script.
#define IDR_MAINFRAME 128
#define IDR_DOCICON 129
