/*
 * Copies one Firebird error into plain fields: it walks the tagged status vector for codes and the
 * first system error number, then asks the engine for the formatted text.
 */
#include "db/FbFailure.h"

#include <ibase.h>

using namespace Firebird;

IMaster* fbMaster()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

FbFailure::FbFailure(const FbException& e)
{
    const intptr_t* v = e.getStatus()->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t arg = *v++;
        if (arg == isc_arg_gds) {
            codes.push_back(long(*v++));
        } else if (arg == isc_arg_cstring) {
            // This tag alone carries two slots, a length and a pointer; stepping over one would
            // read the pointer as the next tag.
            v += 2;
        } else if (arg == isc_arg_unix && systemError == 0) {
            systemError = int(*v++);
        } else {
            ++v;
        }
    }
    char buffer[2048];
    fbMaster()->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    text = QString::fromUtf8(buffer);
}
