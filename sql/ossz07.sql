-- Heading of the all-time section, one per vehicle.
SELECT 3 AS tipus, jarmu AS jarmu, 0 AS blokk, 'Összes költség' AS cim, NULL AS ar
FROM jarmu;
