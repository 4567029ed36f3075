// A stand-in of the resource library for the program's start-up tests: every entry point the
// program binds, each doing nothing. Built without resSetResName when VEKRES_WITHOUT_SETRESNAME is
// defined, and without resGetCurHead when VEKRES_WITHOUT_CURHEAD is defined.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int resInitResPath() { return 0; }
EXPORT int resSetResPath() { return 0; }
EXPORT int resGetRawResList() { return 0; }
#ifndef VEKRES_WITHOUT_SETRESNAME
EXPORT int resSetResName() { return 0; }
#endif
EXPORT int resLoadCharBmp() { return 0; }
EXPORT int resGetCharList() { return 0; }
EXPORT int resGetCharBmp() { return 0; }
EXPORT int resCheckCharBmp() { return 0; }
EXPORT int resGetMedalBmp() { return 0; }
EXPORT int resGetMedalName() { return 0; }
EXPORT int resGetMedalDesc() { return 0; }
EXPORT int resGetMedalList() { return 0; }
EXPORT int resGetGuildBmp() { return 0; }
EXPORT int resGetBigGuildBmp() { return 0; }
EXPORT int resGetGuildName() { return 0; }
EXPORT int resCheckGuildBmp() { return 0; }
EXPORT int resCheckBigGuildBmp() { return 0; }
EXPORT int resGetClothBmp() { return 0; }
EXPORT int resCheckClothBmp() { return 0; }
EXPORT int resGetClothName() { return 0; }
EXPORT int resLoadFileBmp() { return 0; }
EXPORT int resLoadFileBmpN() { return 0; }
EXPORT int resGetFileText() { return 0; }
EXPORT int resLoadFileIcon() { return 0; }
EXPORT int resLoadFileCursor() { return 0; }
EXPORT int resGetBigHead() { return 0; }
#ifndef VEKRES_WITHOUT_CURHEAD
EXPORT int resGetCurHead() { return 0; }
#endif
