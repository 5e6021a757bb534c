/*
 * Cuts the path after its last slash while it is still bytes, then decodes only the name.
 */
#include "argument_bytes.h"

#include <QFile>

namespace kullerfeld::qt {

QString displayedFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace kullerfeld::qt
