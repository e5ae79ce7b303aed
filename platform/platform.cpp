// Stand-ins for services a Linux desktop lacks.
namespace qm::platform {}
