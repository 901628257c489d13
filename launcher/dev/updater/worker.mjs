// Development updater bundle: the development host (OstrelUpdateHost, built from
// launcher/dev/dev_update_host.cpp) answers the launcher's hand-shake itself and runs no script.
// This file stands where the shipped updater's worker goes, so that the launcher's file check sees
// the six files it expects.
export const role = "worker";
export const development = true;
