/*
 * Fills a Session from a library path; the descriptor and options are read only once loading has
 * succeeded, since both come through the driver's exports.
 */
#include "tools/tarvolk/cli/Session.h"

namespace tarvolk {

void OpenSession(const std::string& path, Session& session)
{
    const std::string library = path.empty() ? hostkit::DefaultLibraryPath() : path;
    if (!hostkit::LoadDriver(library, session.Api, session.LoadError)) {
        return;
    }
    session.Loaded = true;
    session.Descriptor = session.Api.GetDescrPtr440();
    session.Options = ReadParamOptions(*session.Descriptor, session.Api.GetParamPtr);
}

} // namespace tarvolk
