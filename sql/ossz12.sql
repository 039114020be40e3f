-- Total of the all-time section: the sum of its cost blocks already built.
SELECT 5 AS tipus, jarmu.jarmu AS jarmu, 0 AS blokk, 'Összes költség összesen' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM tmpossz
           WHERE tipus = 4
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
