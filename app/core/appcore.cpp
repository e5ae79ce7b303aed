// Pure application logic lives in app/core: no Qt here.
namespace qm {}
