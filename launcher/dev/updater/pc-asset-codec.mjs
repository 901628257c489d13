// Development updater bundle: stands where the shipped updater's asset codec goes.
export const role = "pc-asset-codec";
export const development = true;
