// A stand-in of the resource library for the program's start-up tests: every entry point the
// program binds, each doing nothing. Built without resSetResName when VEKRES_WITHOUT_SETRESNAME is
// defined, and without resGetCurHead when VEKRES_WITHOUT_CURHEAD is defined.

#include "interfaces/Export.h"

ZARN_EXPORT int resInitResPath() { return 0; }
ZARN_EXPORT int resSetResPath() { return 0; }
ZARN_EXPORT int resGetRawResList() { return 0; }
#ifndef VEKRES_WITHOUT_SETRESNAME
ZARN_EXPORT int resSetResName() { return 0; }
#endif
ZARN_EXPORT int resLoadCharBmp() { return 0; }
ZARN_EXPORT int resGetCharList() { return 0; }
ZARN_EXPORT int resGetCharBmp() { return 0; }
ZARN_EXPORT int resCheckCharBmp() { return 0; }
ZARN_EXPORT int resGetMedalBmp() { return 0; }
ZARN_EXPORT int resGetMedalName() { return 0; }
ZARN_EXPORT int resGetMedalDesc() { return 0; }
ZARN_EXPORT int resGetMedalList() { return 0; }
ZARN_EXPORT int resGetGuildBmp() { return 0; }
ZARN_EXPORT int resGetBigGuildBmp() { return 0; }
ZARN_EXPORT int resGetGuildName() { return 0; }
ZARN_EXPORT int resCheckGuildBmp() { return 0; }
ZARN_EXPORT int resCheckBigGuildBmp() { return 0; }
ZARN_EXPORT int resGetClothBmp() { return 0; }
ZARN_EXPORT int resCheckClothBmp() { return 0; }
ZARN_EXPORT int resGetClothName() { return 0; }
ZARN_EXPORT int resLoadFileBmp() { return 0; }
ZARN_EXPORT int resLoadFileBmpN() { return 0; }
ZARN_EXPORT int resGetFileText() { return 0; }
ZARN_EXPORT int resLoadFileIcon() { return 0; }
ZARN_EXPORT int resLoadFileCursor() { return 0; }
ZARN_EXPORT int resGetBigHead() { return 0; }
#ifndef VEKRES_WITHOUT_CURHEAD
ZARN_EXPORT int resGetCurHead() { return 0; }
#endif
