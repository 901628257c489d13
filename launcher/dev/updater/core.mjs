// Development updater bundle: stands where the shipped updater's core module goes.
export const role = "core";
export const development = true;
